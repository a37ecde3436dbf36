// Arbitrary bytes as a setup program handed to lading's reader (inspect, verify, extract):
// it must read them or refuse them with a ReadError, never read outside what it holds, leak,
// or allocate what a damaged field announces.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "formats/package_format.h"
#include "reader/background_reader.h"
#include "reader/setup_reader.h"
#include "reader/stored_data.h"

namespace {

std::string gPath;

void RemoveInput() { remove(gPath.c_str()); }

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(gPath.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

void ReadEverything(const std::string& path) {
  using namespace lading::reader;
  SetupImage setup = ReadSetup(path);
  PayloadReader payload(setup);
  for (const LanguageInfo& language : setup.languages) {
    for (int section = -1; section < 12; ++section)
      for (int i = 0, n = SectionSize(language.record, section); i < n && i < 64; ++i)
        SectionText(language.record, section, i);
    for (const FileInfo& f : language.files) {
      if (f.packedSize == 0) continue;
      try {
        UnpackStored(payload, f.dataOffset, f.packedSize, f.size, [](const uint8_t*, size_t) {});
      } catch (const ReadError&) {
      }
    }
  }
  ReadBackground(setup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (gPath.empty()) {
    gPath = "/tmp/setup_reader_fuzz_" + std::to_string(getpid()) + ".exe";
    atexit(RemoveInput);
  }
  if (!WriteInput(data, size)) return 0;
  try {
    ReadEverything(gPath);
  } catch (const lading::reader::ReadError&) {
  }
  return 0;
}
