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

namespace {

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
  }
  lading::FreePackage();
  lading::ForgetShownMessages();
  return 0;
}
