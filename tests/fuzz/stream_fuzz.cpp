// Arbitrary bytes as a file's stored data (method byte, then a zlib or bzip2 stream), unpacked
// into a file and into memory as the installation does: every damaged stream ends with a
// result code, never a read or write outside the buffers, a hang or a leak. Byte 0 of the
// input chooses the memory capacity and whether the stored size is given or taken from the
// file's end.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "package/decompress.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace {

std::string gInput, gOutput;

void RemoveFiles() {
  remove(gInput.c_str());
  remove(gOutput.c_str());
}

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(gInput.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lading;
  if (size < 1) return 0;
  if (gInput.empty()) {
    gInput = "/tmp/stream_fuzz_in_" + std::to_string(getpid());
    gOutput = "/tmp/stream_fuzz_out_" + std::to_string(getpid());
    atexit(RemoveFiles);
  }
  uint8_t choice = data[0];
  if (!WriteInput(data + 1, size - 1)) return 0;
  ResetInstallState(&gState);
  u32 stored = (choice & 1) ? 0 : static_cast<u32>(size - 1);

  FileHandle input = OpenExistingFile(gInput.c_str(), OpenMode::ReadShared);
  FileHandle output = CreateFileForWrite(gOutput.c_str());
  u32 written = 0, checksum = 0;
  if (IsValidFile(input) && IsValidFile(output))
    ExtractStream(output, &input, stored, &written, &checksum);
  CloseFile(&output);
  CloseFile(&input);

  // Into memory with a capacity from nothing to 64 KB: more output is a data error.
  std::vector<u8> memory(static_cast<size_t>(choice >> 1) * 512);
  input = OpenExistingFile(gInput.c_str(), OpenMode::ReadShared);
  if (IsValidFile(input))
    InflateToMemory(memory.data(), &input, static_cast<u32>(memory.size()), stored);
  CloseFile(&input);
  return 0;
}
