// The version resource of a Windows program: its file version and language read from an
// installed file, for entries that install only over older files or files of the same
// language; and written for the setup program itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// The data of an RT_VERSION resource (VS_VERSIONINFO) of an application: `version` as its
// file and product version, `texts` (name, UTF-8 value; empty values left out) as the string
// table of `version.languageId` in Unicode, and that language as its translation.
std::vector<uint8_t> EncodeVersionResource(const FileVersion& version,
                                           const std::vector<std::pair<std::string, std::string>>& texts);

}  // namespace lading::authoring
