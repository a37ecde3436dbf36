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
// `register` of [[files]]: library, type-library, registry-script, font, screen-saver.
std::optional<FlagBits> RegistrationKindByName(const std::string& name);
std::string RegistrationKindNames();
// `run` of [[files]]: after-install, finish-page, setup-end, on-request (the RunPhase bits).
std::optional<uint32_t> RunPhaseByName(const std::string& name);
// `run_options`: document, wait, delete-after, ask, after-restart (their EntryFlag bits).
std::optional<uint32_t> RunOptionByName(const std::string& name);
// Readable names of the bits set in a FileEntry's flags and fileOptions.
std::string DescribeFileFlags(uint32_t flags, uint32_t fileOptions);
std::optional<uint32_t> PlatformBitByName(const std::string& name);

}  // namespace lading::authoring
