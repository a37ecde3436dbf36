// The per-language INI, registry and file-modification lists (chunks 5184 to 5186), written
// plain; EncodeCompressedChunk stores them after Scramble with their list's key.
#pragma once

#include <string>
#include <vector>

#include "formats/package_format.h"
#include "writer/bytes.h"

namespace lading::writer {

struct IniEntryRecord {
  uint8_t flags = 0;  // IniEntryFlag
  std::string file, section, key, value;
};

struct RegistryEntryRecord {
  uint32_t root = 1;  // a StoredRegistryRoot
  uint8_t flags = 0;  // RegistryEntryFlag
  std::string key, name, data;
};

struct FileEditRecord {
  uint32_t offset = lading::kSearchPattern;
  uint8_t flags = 0;  // FileEditFlag
  std::string file, text;
  Bytes pattern;
};

// Each list: u16 count, then the records back to back. More than 65535 records do not fit
// the count and throw std::invalid_argument.
Bytes EncodeIniEntries(const std::vector<IniEntryRecord>& entries);
Bytes EncodeRegistryEntries(const std::vector<RegistryEntryRecord>& entries);
Bytes EncodeFileEdits(const std::vector<FileEditRecord>& edits);

}  // namespace lading::writer
