// The readable names a project file uses for the package's numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "project/project.h"

namespace lading::authoring {

constexpr uint32_t kReplaceAtOnce = 0x1, kCheckVersion = 0x2, kCheckLanguage = 0x4,
                   kHasFileTimes = 0x8, kSystemComponent = 0x10, kExternalFile = 0x20,
                   kOnlyIfAbsent = 0x40, kNoUninstall = 0x80, kSourceResident = 0x100,
                   kFolderEntry = 0x200, kSharedFile = 0x400, kScreenSaver = 0x800,
                   kSelfRegister = 0x1000, kAllPlatformBits = 0x7E000, kDownload = 0x200000;
constexpr uint32_t kReadOnlyAfterInstall = 0x1000, kRegistryFileImport = 0x2000, kTypeLibrary = 0x4000;

struct FlagBits {
  uint32_t flags = 0;
  uint32_t fileOptions = 0;
};

std::optional<uint32_t> RegistryRootIndex(const std::string& name);
std::optional<Compression> CompressionByName(const std::string& name);
std::optional<uint8_t> PageIdByName(const std::string& name);
std::string PageName(uint8_t id);
std::optional<uint32_t> DestinationKindByName(const std::string& name);
std::string DestinationName(uint32_t kind);
std::string DestinationNames();
std::optional<FlagBits> FileFlagByName(const std::string& name);
std::string FileFlagNames();
// Readable names of the bits set in a FileEntry's flags and fileOptions.
std::string DescribeFileFlags(uint32_t flags, uint32_t fileOptions);
std::optional<uint32_t> PlatformBitByName(const std::string& name);

}  // namespace lading::authoring
