#include "builder/destination_check.h"

#include <algorithm>
#include <map>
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
  if (kind == DestinationInstallTree || kind == DestinationInstallFolder ||
      kind >= kDestinationKindCount)
    folder = "install";
  else if (kind == DestinationCustom)
    folder = "custom:" + f.customFolder;
  else
    folder = "kind" + std::to_string(kind);
  std::string name = f.packageName;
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

}  // namespace

void CheckDistinctDestinations(const Project& p, size_t language) {
  std::multimap<std::string, const ProjectFile*> seen;
  ProjectFile uninstaller;
  uninstaller.packageName = kUninstallerName;
  uninstaller.destinationKind = DestinationInstallFolder;
  uninstaller.flags = PlatformBits;
  if (p.includeUninstaller) seen.emplace(DestinationKey(uninstaller), &uninstaller);
  for (const ProjectFile& f : p.files) {
    if (f.folderEntry || !InLanguage(f, language)) continue;
    std::string key = DestinationKey(f);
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
    seen.emplace(key, &f);
  }
}

}  // namespace lading::authoring
