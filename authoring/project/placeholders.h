// The two kinds of names a project's texts may hold: placeholders such as "{product}", filled
// in when the package is built, and folder variables such as "#Program Files#", which the
// engine expands on the user's machine. A misspelt one would otherwise pass into the package
// as literal text and become a folder named "#ProgramFiles#" on the user's disk.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lading::authoring {

using PlaceholderValues = std::map<std::string, std::string>;

// `text` with every "{name}" replaced by its value. A name is a letter or "_" followed by
// letters, digits and "_"; anything else in braces (a GUID such as "{0002DF01-...}") stays
// as written. An empty value also takes one blank before the placeholder with it, so that
// "{product} {version}" without a version leaves no blank behind. Names in `keep` stay as
// written (they are filled in later). Returns nothing and sets `unknown` at the first name
// that has no value.
std::optional<std::string> ExpandPlaceholders(const std::string& text, const PlaceholderValues& values,
                                              std::string* unknown, const char* const* keep = nullptr);

// The first "#...#" token of `text` that is no folder variable of the engine, or "" when all
// are known (compared without case, as the engine does). `#parent#` counts as known where
// `parentAllowed`.
std::string UnknownFolderVariable(const std::string& text, bool parentAllowed = false);

// The folder variables, for messages.
std::string FolderVariableNames();

// The name of `candidates` closest to `name`, when it is close enough to be the one meant (at most a third of its letters differ).
template <typename Names>
std::string ClosestName(const std::string& name, const Names& candidates);

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`.
size_t EditDistance(const std::string& a, const std::string& b);

template <typename Names>
std::string ClosestName(const std::string& name, const Names& candidates) {
  std::string best;
  size_t bestDistance = name.size() / 3 + 1;
  for (const auto& candidate : candidates) {
    size_t d = EditDistance(name, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

}  // namespace lading::authoring
