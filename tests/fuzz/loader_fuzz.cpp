// Arbitrary bytes as a setup file: the loader must load or refuse them, never read outside a
// record or leak. Byte 0 (inside the engine image, which the loader never reads) selects the
// after-restart continuation, whose walk differs.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "package/package.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "messages/text_table.h"
#include "wizard/painting/dib.h"

namespace {

// The last byte of an accepted picture's rows: AddressSanitizer reports it when the check let
// a picture run past the record it was loaded into.
void ReadLastByte(const lading::DibView& view) {
  uint32_t rowBytes = (static_cast<uint32_t>(view.width) * view.bitCount + 31) / 32 * 4;
  volatile uint8_t last = view.bits[rowBytes * static_cast<uint32_t>(view.height) - 1];
  (void)last;
}

char gSourcePath[lading::kPathCapacity];
char gPackagePath[lading::kPathCapacity];
char gInstallFolder[lading::kPathCapacity];
char gScratchPath[lading::kPathCapacity];
char gCurrentFilePath[lading::kPathCapacity];

void RemoveInput() { remove(gSourcePath); }

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(gSourcePath, "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lading::gState;
  if (!gSourcePath[0]) {
    snprintf(gSourcePath, sizeof gSourcePath, "/tmp/loader_fuzz_%d.exe", getpid());
    atexit(RemoveInput);
  }
  if (!WriteInput(data, size)) return 0;
  lading::ResetInstallState(&gState);
  gState.sourcePath = gSourcePath;
  gState.packagePath = gPackagePath;
  gState.installFolder = gInstallFolder;
  gState.scratchPath = gScratchPath;
  gState.currentFilePath = gCurrentFilePath;
  gInstallFolder[0] = 0;
  gState.screenWidth = 1024;
  gState.screenHeight = 768;
  gState.resumeLanguage = size > 0 && (data[0] & 1);
  if (lading::LoadPackage()) {
    // Every group's texts and folder must be usable once loaded.
    for (uint32_t g = 0; g < gState.languageCount; ++g) {
      lading::SelectLanguage(static_cast<int32_t>(g));
      for (int32_t section = 0; section < 13; ++section)
        lading::TextLength(lading::GetText(section, 0));
      lading::TextLength(gState.installFolder);
    }
    lading::DibView view;
    for (uint32_t n = 1; n <= 16; ++n)
      if (lading::PageBitmap(gState.pageBitmaps, gState.pageBitmapsSize, n, &view)) ReadLastByte(view);
    if (lading::BmpFilePicture(gState.backgroundBitmap, gState.backgroundBitmapSize, &view))
      ReadLastByte(view);
  }
  lading::FreePackage();
  lading::ForgetShownMessages();
  return 0;
}
