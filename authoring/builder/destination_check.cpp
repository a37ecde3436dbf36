/*
 * Runs two build-time checks over one language's files. CheckDistinctDestinations turns each file
 * into a lower-cased folder|name key, entering the uninstaller first as a local file. It refuses
 * two files that share a key and a platform bit. CheckDestinationLengths finds the longest
 * destination, with folder variables replaced by ShortestExpansion, and refuses one over 259
 * characters. It points at the install folder's key, or at a custom file's line.
 */
#include "builder/destination_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <string>

#include "builder/build_package.h"
#include "formats/package_format.h"

namespace lading::authoring {
namespace {

// Where a file lands, as the engine resolves it: the base folder (the two install-folder
// kinds and every unknown kind are the install folder; the custom kind is its custom folder)
// and the name below it (the whole relative path for the tree kinds, else the base name).
// Windows compares names without regard to case.
std::string DestinationKey(const ProjectFile& f) {
  uint32_t kind = f.destinationKind;
  bool relativePath = kind == DestinationInstallTree || kind == DestinationDocumentsTree ||
                      kind == DestinationAppDataTree;
  std::string folder;
  // A kind at or past kDestinationKindCount counts as the install folder, and each other known
  // kind keeps its own base, "kind" followed by its number.
  if (kind == DestinationInstallTree || kind == DestinationInstallFolder ||
      kind >= kDestinationKindCount)
    folder = "install";
  else if (kind == DestinationCustom)
    folder = "custom:" + f.customFolder;
  else
    folder = "kind" + std::to_string(kind);
  std::string name = f.packageName;
  // Kinds that are not trees keep only the base name. An install-folder file Sub\App.EXE gives
  // install|app.exe, while the install-tree kind gives install|sub\app.exe.
  if (!relativePath) {
    size_t slash = name.rfind('\\');
    if (slash != std::string::npos) name = name.substr(slash + 1);
  }
  std::string key = folder + "|" + name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return key;
}

bool InLanguage(const ProjectFile& f, size_t language) {
  return f.languages.empty() ||
         std::find(f.languages.begin(), f.languages.end(), static_cast<int>(language)) != f.languages.end();
}

// What each folder variable is at least on the systems the engine runs on: the value of a
// fresh Windows installed to C:, the shortest across versions (Windows 9x for the per-user
// folders, which NT places deeper under the user's profile).
const std::pair<const char*, const char*> kShortestValues[] = {
    {"#Windows#", "C:\\WINDOWS"},
    {"#System#", "C:\\WINDOWS\\SYSTEM"},
    {"#TempDir#", "C:\\WINDOWS\\TEMP"},
    {"#CommonFiles#", "C:\\Program Files\\Common Files"},
    {"#Program Files#", "C:\\Program Files"},
    {"#MyDocuments#", "C:\\My Documents"},
    {"#AppData#", "C:\\WINDOWS\\Application Data"},
    {"#LocalAppData#", "C:\\WINDOWS\\Application Data"},
    {"#AllUsersAppData#", "C:\\WINDOWS\\Application Data"},
    {"#UserDir#", "C:\\WINDOWS"},
    {"#AllUsersDir#", "C:\\WINDOWS"},
    {"#InstallDir#", "C:\\"},
    {"#SourceDir#", "A:\\"},
    {"#Date#", "20000101"},
};

std::string BaseName(const std::string& name) {
  size_t slash = name.rfind('\\');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string ShortestExpansion(const std::string& folder, std::string* note) {
  std::string out;
  for (size_t at = 0; at < folder.size();) {
    // A # opens a variable only when another # follows it, so a lone # is copied as text.
    size_t close = folder[at] == '#' ? folder.find('#', at + 1) : std::string::npos;
    if (close == std::string::npos) {
      out += folder[at++];
      continue;
    }
    std::string token = folder.substr(at, close - at + 1);
    const char* value = nullptr;
    for (const auto& [name, shortest] : kShortestValues)
      if (std::equal(token.begin(), token.end(), name, name + std::char_traits<char>::length(name),
                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                 std::tolower(static_cast<unsigned char>(b)); }))
        value = shortest;
    if (!value) {  // not a variable: the engine keeps the text
      out += token;
    } else {
      out += value;
      // For example, #program files#\Acme becomes C:\Program Files\Acme, noted as "#program files#
      // as C:\Program Files".
      if (note) *note += (note->empty() ? "" : ", ") + std::string(token) + " as " + value;
    }
    // The scan resumes past the closing #, so that # never opens the next token: in #a#b#, #a# is
    // kept and b# is copied.
    at = close + 1;
  }
  return out;
}

void CheckDestinationLengths(const Project& p, size_t language) {
  constexpr size_t kLongestPath = 259;
  const ProjectLanguage& lang = p.languages.at(language);
  const std::string at = "language[" + std::to_string(language) + "]";
  std::string folderKey = p.places.count(at + ".folder") ? at + ".folder" : "install.folder";
  std::string note;
  // The language's own folder wins over the project's. The result gets a final backslash, as the
  // engine adds one.
  std::string folder = ShortestExpansion(lang.defaultFolder.value_or(p.defaultFolder), &note);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // The longest destination below the install folder, and the entry it belongs to.
  std::string longest = folder;
  const ProjectFile* entry = nullptr;
  std::string key = folderKey;
  // The uninstaller in the install folder starts as the longest candidate.
  if (p.includeUninstaller) longest = folder + kUninstallerName;
  for (const ProjectFile& f : p.files) {
    if (!InLanguage(f, language)) continue;
    std::string path;
    // Only the install-tree, install-folder and custom kinds are measured. A custom file is its
    // own expanded folder plus its base name, without the install folder.
    if (f.destinationKind == DestinationInstallTree) path = folder + f.packageName;
    else if (f.destinationKind == DestinationInstallFolder) path = folder + BaseName(f.packageName);
    else if (f.destinationKind == DestinationCustom) path = ShortestExpansion(f.customFolder, nullptr) + "\\" + BaseName(f.packageName);
    else continue;
    // Only a strictly longer path replaces the current one, so among equal lengths the earliest
    // wins. entry stays null while the folder or the uninstaller is longest.
    if (path.size() <= longest.size()) continue;
    longest = path;
    entry = &f;
  }
  if (longest.size() <= kLongestPath) return;
  SourcePlace place = p.PlaceOf(folderKey);
  std::string message = "the install folder with \"" + (entry ? entry->packageName : std::string(kUninstallerName)) +
                        "\"" + (entry ? " (line " + std::to_string(entry->line) + ")" : "") + " makes " + longest + ", " +
                        std::to_string(longest.size()) + " characters; the engine takes at most " +
                        std::to_string(kLongestPath) + " (counted as the engine counts: the folder expanded" +
                        (note.empty() ? "" : ", " + note) + ", a \"\\\", then the file's path)";
  // A custom file's length does not depend on the install folder, so the error moves to that
  // file's line.
  if (entry && entry->destinationKind == DestinationCustom) {
    place = SourcePlace{p.path, entry->line};
    key = "files: custom_folder";
    message = "\"" + longest + "\" is " + std::to_string(longest.size()) + " characters long; the engine takes at most " +
              std::to_string(kLongestPath) + " (folder variables counted at their shortest usual values)";
  }
  throw BuildError(place, key, message);
}

void CheckDistinctDestinations(const Project& p, size_t language) {
  std::multimap<std::string, const ProjectFile*> seen;
  // The uninstaller carries every platform bit, so it clashes with any file of its key that has
  // any platform bit.
  ProjectFile uninstaller;
  uninstaller.packageName = kUninstallerName;
  uninstaller.destinationKind = DestinationInstallFolder;
  uninstaller.flags = PlatformBits;
  if (p.includeUninstaller) seen.emplace(DestinationKey(uninstaller), &uninstaller);
  for (const ProjectFile& f : p.files) {
    if (f.folderEntry || !InLanguage(f, language)) continue;
    std::string key = DestinationKey(f);
    // This is a multimap because one key may be held by several files for different Windows
    // versions.
    auto [first, last] = seen.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const ProjectFile& earlier = *it->second;
      if (!(earlier.flags & f.flags & PlatformBits)) continue;  // for different Windows versions
      std::string other = &earlier == &uninstaller ? "the uninstaller"
                                                   : "the file of line " + std::to_string(earlier.line);
      throw BuildError("\"" + f.packageName + "\" goes to the same place as " + other +
                           " and would overwrite it",
                       f.line);
    }
    // Each file is added only after its checks, so a clash is reported at the later file's line.
    seen.emplace(key, &f);
  }
}

}  // namespace lading::authoring
