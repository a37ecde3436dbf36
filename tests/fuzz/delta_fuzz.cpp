// Arbitrary bytes as a delta entry's stored data, applied by ApplyDelta to a base file as the
// installation does: every damaged delta ends with an outcome (or is rebuilt), never a read or
// write outside a buffer, a hang or a leak. Byte 0 of the input chooses the base's size and
// the size the entry announces; bit 7 says whether the entry's stored size is the input's or
// larger than the payload.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "install/extraction/delta_apply.h"
#include "platform/file.h"

namespace {

std::string gFolder;

std::string In(const char* name) { return gFolder + name; }

void RemoveFiles() {
  for (const char* name : {"setup.exe", "app.$$A", "app.$AA", "app.$AB"}) remove(In(name).c_str());
  rmdir(gFolder.c_str());
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size, const uint8_t* head,
               size_t headSize) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(head, 1, headSize, f) == headSize && fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lading;
  if (size < 1) return 0;
  if (gFolder.empty()) {
    char pattern[] = "/tmp/delta_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) return 0;
    gFolder = std::string(pattern) + "/";
    atexit(RemoveFiles);
  }
  uint8_t choice = data[0];
  std::vector<uint8_t> base(static_cast<size_t>(choice & 0x0f) * 4099);
  for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
  const uint8_t sizeField[4] = {0, 0, 0, 0};
  if (!WriteFile(In("setup.exe"), data + 1, size - 1, sizeField, 4) ||
      !WriteFile(In("app.$$A"), base.data(), base.size(), nullptr, 0))
    return 0;

  static char workPath[520], currentFile[260], packagePath[260];
  ResetInstallState(&gState);
  strcpy(workPath, In("app.exe").c_str());
  strcpy(packagePath, In("setup.exe").c_str());
  gState.workPath = workPath;
  gState.currentFilePath = currentFile;
  gState.packagePath = packagePath;
  gState.ignoreDataErrors = true;
  gState.sourceFile = OpenExistingFile(packagePath, OpenMode::ReadShared);
  gState.volumeSize = static_cast<u32>(size - 1);

  // A delta entry: the announced size from the choice, stored size the input's (or more).
  uint8_t entry[kFileEntryFixedSize + 10] = {};
  WriteU32(entry + kEntryRecordSizeAt, sizeof entry);
  WriteU16(entry + kEntryKindAt, DeltaEntry);
  WriteU32(entry + kEntrySizeAt, static_cast<u32>(((choice >> 4) & 7) * 9001));
  WriteU32(entry + kEntryPackedSizeAt, static_cast<u32>((choice & 0x80) ? size + 100 : size - 1));
  if (IsValidFile(gState.sourceFile))
    ApplyDelta(entry, In("app.$$A").c_str(), &gState.sourceFile, 0, 100);
  CloseFile(&gState.sourceFile);
  return 0;
}
