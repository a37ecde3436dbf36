#include "builder/ini_uninstall_place.h"

#include <algorithm>
#include <cctype>

#include "formats/package_format.h"
#include "formats/recorded_path_rules.h"

namespace lading::authoring {
namespace {

// ASCII letters without case, as the engine compares names and folder variables.
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool StartsNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameNoCase(text.substr(0, prefix.size()), prefix);
}

// `path` split at its last "\" into the record's folder and name: below `base` ("." for the
// uninstaller's folder, "" for an absolute path).
std::optional<std::pair<std::string, std::string>> Split(const std::string& base, const std::string& path) {
  size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return std::make_pair(base.empty() ? std::string() : base, path);
  std::string folder = path.substr(0, cut);
  if (!base.empty()) folder = base + "\\" + folder;
  return std::make_pair(folder, path.substr(cut + 1));
}

}  // namespace

std::optional<writer::UninstallIniEntry> UninstallIniEntryFor(const std::vector<ProjectFile>& files,
                                                              const ProjectIniEntry& entry) {
  std::optional<std::pair<std::string, std::string>> place;
  const std::string& file = entry.file;
  auto named = std::find_if(files.begin(), files.end(),
                            [&](const ProjectFile& f) { return SameNoCase(f.packageName, file); });
  if (named != files.end()) {
    // The file's own name in the package: the engine compares names without case.
    const std::string& installed = named->packageName;
    std::string baseName = installed.substr(installed.rfind('\\') + 1);
    uint32_t kind = named->destinationKind;
    if (named->folderEntry) return std::nullopt;
    if (kind == DestinationInstallTree) place = Split(".", installed);
    else if (kind == DestinationInstallFolder || kind > DestinationAppDataTree) place = std::make_pair(std::string("."), baseName);
    else if (kind == DestinationWindows) place = std::make_pair(std::string(), baseName);
  } else if (StartsNoCase(file, "#InstallDir#\\")) {
    std::string rest = file.substr(13);
    if (rest.find('#') == std::string::npos) place = Split(".", rest);
  } else if (StartsNoCase(file, "#Windows#\\")) {
    std::string rest = file.substr(10);
    if (rest.find_first_of("#\\") == std::string::npos) place = std::make_pair(std::string(), rest);
  } else if (file.find('#') == std::string::npos) {
    // A path without folder variables: absolute, or a name alone, which lies in the Windows
    // folder.
    bool absolute = (file.size() > 2 && file[1] == ':' && file[2] == '\\') || StartsNoCase(file, "\\\\");
    if (absolute || file.find('\\') == std::string::npos) place = Split("", file);
  }
  if (!place) return std::nullopt;
  auto& [folder, name] = *place;
  // A record that the uninstaller would read as damaged would make it remove nothing at all.
  if ((!folder.empty() && !IsSafeRecordedFolder(folder.data(), static_cast<uint32_t>(folder.size()))) ||
      folder.size() >= 260 || name.size() >= 260 || entry.section.size() >= 260 || entry.key.size() >= 260 ||
      !IsSafeRecordedName(name.data(), static_cast<uint32_t>(name.size()), false))
    return std::nullopt;
  return writer::UninstallIniEntry{folder, name, entry.section, entry.key};
}

}  // namespace lading::authoring
