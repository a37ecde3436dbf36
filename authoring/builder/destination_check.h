// Two files of one language that go to the same place on the same Windows version would
// overwrite each other during installation, silently, the later one winning; the uninstall
// log would name the file twice. That is a mistake in the project, refused when building.
#pragma once

#include <cstddef>

#include "project/project.h"

namespace lading::authoring {

// The uninstaller's name in the install folder, where every package that has one puts it.
constexpr char kUninstallerName[] = "uninstall.exe";

// Throws BuildError naming both files' lines when two files of language `language` of `p`
// (already in that language's code page) share a destination and a Windows version, or when
// a file takes the uninstaller's place.
void CheckDistinctDestinations(const Project& p, size_t language);

}  // namespace lading::authoring
