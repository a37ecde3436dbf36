// Finding a project's source files: `*` and `?` patterns and whole folders, matched over
// std::filesystem, so that the Linux and the Windows tool pick the same files in the same
// order and build the same package from the same folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lading::authoring {

// True when `name` (one path component) matches `pattern`: `*` stands for any run of
// characters, `?` for exactly one byte; everything else matches itself, case included.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The existing paths that `pattern` names. Any component may hold wildcards; a wildcard does
// not match a name starting with "." unless the pattern's component starts with "." too.
// Sorted component by component by the names' bytes (UTF-8), whatever the platform.
std::vector<std::filesystem::path> ExpandWildcards(const std::filesystem::path& pattern);

// Every regular file below `folder` as (path, path relative to `folder` with "\" between
// components), in the same order as ExpandWildcards. Linked folders are not entered, so a
// link loop cannot make the list endless.
std::vector<std::pair<std::filesystem::path, std::string>> FilesBelow(const std::filesystem::path& folder);

}  // namespace lading::authoring
