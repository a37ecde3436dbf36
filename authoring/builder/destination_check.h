// Two files of one language that go to the same place on the same Windows version would
// overwrite each other during installation, silently, the later one winning; the uninstall
// log would name the file twice. That is a mistake in the project, refused when building.
#pragma once

#include <cstddef>
#include <string>

#include "project/project.h"

namespace lading::authoring {

// The uninstaller's name in the install folder, where every package that has one puts it.
constexpr char kUninstallerName[] = "uninstall.exe";

// Throws BuildError naming both files' lines when two files of language `language` of `p`
// (already in that language's code page) share a destination and a Windows version, or when
// a file takes the uninstaller's place.
void CheckDistinctDestinations(const Project& p, size_t language);

// The engine builds each destination in a 260-byte buffer: the install folder with its folder
// variables expanded and a final "\", then the file's path below it. Throws BuildError at the
// folder's key, naming the longest path, when one would exceed 259 characters even with each
// folder variable at its shortest usual value ("#Program Files#" as C:\Program Files).
void CheckDestinationLengths(const Project& p, size_t language);

// `folder` with its folder variables replaced by their shortest usual values; `note` says
// which were counted how.
std::string ShortestExpansion(const std::string& folder, std::string* note);

}  // namespace lading::authoring
