// The uninstaller's reading of its own file: the PE headers that locate the uninstall data and
// the section chain after them. The first input byte chooses what the rest is: 0, the whole
// file; otherwise only what follows a fixed small image, so that most inputs reach the
// sections. A log found readable must then give back every record it announced, as the
// removal relies on it.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "uninstall_data.h"

namespace {

using namespace lading;

std::vector<uint8_t> ImageFollowedBy(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(0x200, 0);
  file[0] = 'M';
  file[1] = 'Z';
  file[0x3C] = 0x40;
  memcpy(&file[0x40], "PE\0\0", 4);
  file[0x46] = 1;                  // one section
  file[0x54] = 0xE0;               // optional header size
  const size_t section = 0x40 + 24 + 0xE0;
  file[section + 17] = 0x01;       // raw size 0x100
  file[section + 21] = 0x01;       // raw offset 0x100
  file.insert(file.end(), data, data + size);
  return file;
}

void WalkRecords(const UninstallLog& log) {
  SectionCursor cursor = {0, 0};
  SectionView section;
  while (NextSection(log, &cursor, &section)) {
    ByteReader r = ReaderOf(section);
    u32 count = 0;
    if (section.id == kFilesSection || section.id == kShortcutsSection) {
      if (!ReadU32(&r, &count)) __builtin_trap();
      for (u32 i = 0; i < count; ++i) {
        FileRecord f;
        ShortcutRecord s;
        bool ok = section.id == kFilesSection ? ReadFileRecord(&r, &f) : ReadShortcutRecord(&r, &s);
        if (!ok) __builtin_trap();
      }
    } else if (section.id == kRegistryKeysSection || section.id == kEmptyRegistryKeysSection) {
      RegistryKeyRecord k;
      while (r.left)
        if (!ReadRegistryKeyRecord(&r, &k)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  std::vector<uint8_t> file = data[0] == 0 ? std::vector<uint8_t>(data + 1, data + size)
                                           : ImageFollowedBy(data + 1, size - 1);
  UninstallLog log;
  LogState state = ReadUninstallLog(file.data(), static_cast<u32>(file.size()), &log);
  bool found = false;
  for (u32 i = 0; i <= kUninstallTextCount; ++i) {
    CountedText t = GetUninstallText(log, i, &found);
    volatile char sink = t.length ? t.text[t.length - 1] : 0;
    (void)sink;
  }
  if (state == LogState::Readable) WalkRecords(log);
  return 0;
}
