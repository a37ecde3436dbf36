// The readable names a project file uses for the package's numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/package_format.h"
#include "project/project.h"

namespace lading::authoring {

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
