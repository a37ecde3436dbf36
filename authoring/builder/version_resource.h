// The file version and language of a Windows program or library, read from its version
// resource, for entries that install only over older files or files of the same language.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lading::authoring {

struct FileVersion {
  uint32_t versionMs = 0;   // dwFileVersionMS
  uint32_t versionLs = 0;   // dwFileVersionLS
  uint16_t languageId = 0;  // first translation of VarFileInfo, 0 when there is none
};

// Looks for the VS_FIXEDFILEINFO of a PE image's version resource; nullopt when the bytes
// carry none.
std::optional<FileVersion> ReadFileVersion(const std::vector<uint8_t>& image);

}  // namespace lading::authoring
