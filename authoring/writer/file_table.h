// FileTable and FileEntry: one language's list of files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "writer/bytes.h"

namespace lading::writer {

struct VersionBlock {
  uint32_t versionMs = 0;
  uint32_t versionLs = 0;
  uint32_t unused1 = 0;
  uint32_t unused2 = 0;
  uint32_t languageId = 0;
};

struct FileEntry {
  uint16_t kind = 0;  // DeltaEntry, UninstallerEntry
  uint16_t shortcutValue = 0;
  uint32_t flags = 0;        // EntryFlag bits; CheckVersion/CheckLanguage and HasFileTimes
  uint32_t fileOptions = 0;  // decide whether `version` and `fileTimes` are written
  uint32_t destinationKind = 0;
  uint32_t checksum = 0;
  uint32_t size = 0;
  uint32_t dataOffset = 0;
  uint32_t packedSize = 0;
  uint32_t dataIndex = 0;
  uint16_t dataList = 0;
  VersionBlock version;
  std::array<uint32_t, 6> fileTimes{};  // creation, last access, last write: low, high each
  std::array<std::string, 10> strings;  // file name first; see the entry layout
};

Bytes EncodeFileEntry(const FileEntry& entry);
// u32 count, then the entries back to back.
Bytes EncodeFileTable(const std::vector<FileEntry>& entries);

}  // namespace lading::writer
