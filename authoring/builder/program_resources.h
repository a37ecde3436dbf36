// The setup program's own icon and version information, written into the resources of its
// copy of the engine: what Explorer shows for setup.exe and in its properties.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/icon_file.h"
#include "builder/version_resource.h"
#include "writer/bytes.h"

namespace lading::authoring {

struct Project;

struct ProgramResources {
  std::vector<IconPicture> icon;  // empty: the engine's own icon stays
  FileVersion version;
  // Names of the version resource's string table and their values (UTF-8).
  std::vector<std::pair<std::string, std::string>> texts;
};

// The numbers of a version text such as "2.1.0.7" or "3.0 beta" (2.1.0.7, 3.0.0.0) as
// VS_FIXEDFILEINFO holds them; std::invalid_argument when a part exceeds 65535.
FileVersion VersionNumbers(const std::string& text);

// What a project's [product] table puts into the setup program; a BuildError naming the key
// when the icon file cannot be read or is damaged.
ProgramResources ProgramResourcesOf(const Project& project);

// True when `image` is a PE program (an "MZ" header leading to a "PE" signature).
bool IsPeProgram(const writer::Bytes& image);

// `image` with `resources` in its resource section, which must be its last section: the
// icon replaces the first icon group (the one Explorer shows and the wizard loads), the
// version information every earlier one; the other resources, and every other section, stay
// as they are. std::invalid_argument saying what is wrong with the image.
writer::Bytes WithProgramResources(const writer::Bytes& image, const ProgramResources& resources);

// The engine image of `project`'s setup program: `engine` with the project's resources. An
// image that is no PE program (the stand-ins of tests, an "MZ" header and zeros) has no
// resources to hold them and is taken as it is, unless the project names an icon. A
// BuildError when the project's icon is damaged or the engine cannot take the resources.
writer::Bytes SetupProgramImage(const Project& project, const writer::Bytes& engine);

// Sets the checksum field of the PE program that `file` begins with to the checksum of the
// whole file (the program and the package after it), as tools that check it read the file;
// nothing when the program leaves the field 0 or `file` is no PE program.
void UpdatePeChecksum(writer::Bytes* file);

// The PE checksum of `image` (the field at `checksumAt` counted as 0): the 16-bit
// ones'-complement-style sum of the file plus its length, as CheckSumMappedFile computes it.
uint32_t PeChecksum(const writer::Bytes& image, size_t checksumAt);

}  // namespace lading::authoring
