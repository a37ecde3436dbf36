#include "project/source_pattern.h"

#include <algorithm>

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

bool HasWildcard(const std::string& component) {
  return component.find_first_of("*?") != std::string::npos;
}

// The entries of a folder as (UTF-8 name, path), sorted by name; nothing when it cannot be
// read. Sorting here, not the whole list later, keeps the order independent of the
// platform's separator.
std::vector<std::pair<std::string, fs::directory_entry>> SortedEntries(const fs::path& folder) {
  std::vector<std::pair<std::string, fs::directory_entry>> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.emplace_back(it->path().filename().u8string(), *it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

void CollectFiles(const fs::path& folder, const std::string& prefix,
                  std::vector<std::pair<fs::path, std::string>>* out) {
  for (const auto& [name, entry] : SortedEntries(folder)) {
    std::error_code ec;
    std::string relative = prefix.empty() ? name : prefix + "\\" + name;
    if (entry.is_directory(ec) && !entry.is_symlink(ec))
      CollectFiles(entry.path(), relative, out);
    else if (entry.is_regular_file(ec))
      out->emplace_back(entry.path(), relative);
  }
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // Greedy matching with one backtrack point: the last `*` seen takes one more character
  // each time the rest fails. Linear in practice, never exponential.
  size_t n = 0, p = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<fs::path> ExpandWildcards(const fs::path& pattern) {
  std::vector<fs::path> current{pattern.root_path()};
  for (const fs::path& part : pattern.relative_path()) {
    std::string component = part.u8string();
    if (component.empty()) continue;  // a trailing separator
    std::vector<fs::path> next;
    for (const fs::path& base : current) {
      if (!HasWildcard(component)) {
        next.push_back(base / part);
        continue;
      }
      bool dotMatches = component[0] == '.';
      for (const auto& [name, entry] : SortedEntries(base.empty() ? fs::path(".") : base))
        if ((dotMatches || name[0] != '.') && MatchesWildcard(name, component))
          next.push_back(base / entry.path().filename());
    }
    current = std::move(next);
  }
  std::vector<fs::path> existing;
  for (const fs::path& p : current) {
    std::error_code ec;
    if (fs::exists(p, ec)) existing.push_back(p);
  }
  return existing;
}

std::vector<std::pair<fs::path, std::string>> FilesBelow(const fs::path& folder) {
  std::vector<std::pair<fs::path, std::string>> out;
  CollectFiles(folder, "", &out);
  return out;
}

}  // namespace lading::authoring
