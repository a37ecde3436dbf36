// What a project file describes, in the terms of the package: the authoring tool reads a
// TOML file into this model, checks it, and the package writer serialises it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/look.h"

namespace lading::authoring {

// A problem in a project file: where it is and what is wrong.
struct ProjectError {
  std::string file;
  int line = 0;
  std::string key;
  std::string message;
  // The further problems of the same reading, after this first one in the order found.
  std::vector<ProjectError> more;
  std::string Describe() const;
  // This problem and every further one, a line each.
  std::string DescribeAll() const;
};

// Where a key was written: the project file or a file it includes, and the line.
struct SourcePlace {
  std::string file;
  int line = 0;
};

// ZlibMax: the same zlib stream as Zlib, from a slower encoder that finds a smaller one.
enum class Compression { Zlib, Bzip2, Smallest, ZlibMax };

// One registry location: root index 0 HKCR, 1 HKCU, 2 HKLM, 3 HKU.
struct RegistryPlace {
  uint32_t root = 2;
  std::string key;
  std::string value;  // empty: the key's default value
};

struct IniPlace {
  std::string file, section, key;
};

struct ProjectFile {
  std::string sourcePath;      // absolute path on the build machine
  std::string packageName;     // string 0: name or path relative to the destination base
  uint32_t destinationKind = 0;
  uint32_t flags = 0;          // FileEntry flags, platform bits included
  uint32_t fileOptions = 0;
  std::string customFolder;    // string 9, destinationKind 8
  std::string runArguments;    // string 8
  // Shortcuts: the start-menu shortcut in each folder of `shortcutFolders` (folder texts
  // separated by ";"), and one on the desktop; an empty name makes none.
  std::string shortcutFolders;                                    // string 1
  std::string menuShortcutName, menuShortcutArguments, menuShortcutIcon;  // strings 2 to 4
  std::string desktopShortcutName, desktopShortcutArguments, desktopShortcutIcon;  // 5 to 7
  uint16_t menuShortcutIconIndex = 0;                             // shortcutValue
  std::optional<Compression> compression;  // per file; else the project's
  std::vector<int> languages;  // empty: every language
  std::string deltaBase;       // installed name of the file it is stored as a delta against
  bool folderEntry = false;
  int line = 0;                // where it was declared, for messages
};

// A value written under an INI file's section; `file` is a path text or an installed file's
// name.
struct ProjectIniEntry {
  std::string file, section, key, value;
  bool onlyIfAbsent = false;
  bool keepOnUninstall = false;
  int line = 0;
};

// A registry value written (or, with `remove`, deleted) at installation.
struct ProjectRegistryEntry {
  uint32_t root = 1;           // 0 HKCR, 1 HKCU, 2 HKLM, 3 HKU
  std::string key, name, data; // name empty: the key's default value
  bool number = false;         // REG_DWORD, else REG_SZ
  bool onlyIfAbsent = false;
  bool remove = false;         // delete the value, or the whole key when `name` is empty
  bool keepOnUninstall = false;
  int line = 0;
};

// Bytes written into a text file: at `offset`, after `after`, or at the end (`append`).
struct ProjectFileEdit {
  std::string file, text, after;
  uint32_t offset = 0xFFFFFFFF;  // with `after` empty and no `append`: the position
  bool append = false;
  bool newLine = false;          // with `append`: end the file with a line break first
  int line = 0;
};

struct ProjectLanguage {
  std::string name;            // the language's own name (language page)
  std::string base;            // the built-in texts it starts from: english, german or french
  uint16_t languageId = 0x0409;
  // The Windows ANSI code page of this language's names and texts in the package; 0: the one
  // Windows uses for `languageId`.
  uint32_t codePage = 0;
  // Final texts by (section, index), built-in defaults with the project's overrides applied.
  std::map<std::pair<int, int>, std::string> texts;
  std::optional<std::string> productName;    // else the project's
  std::optional<std::string> defaultFolder;  // else the project's
  // The uninstaller's texts that replace its English ones, by name (caption, question, done,
  // restart, damaged), product names already filled in.
  std::map<std::string, std::string> uninstallerTexts;
};

// Text 2.3 holds the licence and text 1.2 the information text.
constexpr std::pair<int, int> kLicenceTextKey{2, 3};
constexpr std::pair<int, int> kInformationTextKey{1, 2};

struct Project {
  std::string path;            // the project file, for messages
  std::string folder;          // its folder: relative sources are found from here
  std::string productName;
  std::string productVersion;
  std::string publisher;
  std::string productUrl;      // Add/Remove Programs: the product's web page
  std::string helpUrl;         // and its support page
  std::string displayIcon;     // the installed name of the file whose icon it shows
  // The setup program's own version information and icon.
  std::string productDescription;  // FileDescription; "<product> Setup" unless given
  std::string copyright;           // LegalCopyright; none unless given
  std::string iconPath;            // a .ico file as written (relative to `folder`); empty: the engine's
  std::string defaultFolder = "#Program Files#\\{product}";
  std::optional<RegistryPlace> folderRegistry;  // read back, and recorded when `recordFolder`
  std::optional<IniPlace> folderIni;
  bool recordFolder = true;
  bool userMayChangeFolder = true;
  bool registerUninstall = true;
  bool includeUninstaller = true;
  bool reuseUninstaller = false;
  bool removeOtherLanguages = false;
  bool installWithoutProgressPage = false;
  bool titlesInCaption = false;
  bool offerRunNow = false;
  bool offerRunAfter = false;
  bool checkSpaceAtFullSize = false;
  // The pages in order; empty until the project file is read, then the [wizard] list or the
  // default: welcome, licence (with a licence text), folder, confirm, progress, finish, with
  // the language page first when there are two or more languages.
  std::vector<uint8_t> pageSequence;
  // Texts read from UTF-8 files for every language that names none of its own.
  std::optional<std::string> licenceText, informationText;
  std::string requiredFile;
  std::optional<RegistryPlace> installedKey;    // for /A
  std::optional<std::pair<uint16_t, uint16_t>> singlePage;  // page id, language
  std::vector<std::pair<uint32_t, std::string>> removeKeysOnUninstall;
  Compression compression = Compression::Zlib;
  uint64_t dataFileSize = 0;   // 0: the whole payload in setup.exe
  // [download] location: the start of every download piece's address ("http://.../" or
  // "file:///C:/..."); files with `download = true` travel as pieces instead of in the payload.
  std::string downloadLocation;
  Look look;
  std::vector<ProjectLanguage> languages;
  std::vector<ProjectFile> files;
  std::vector<ProjectIniEntry> iniEntries;
  std::vector<ProjectRegistryEntry> registryEntries;
  std::vector<ProjectFileEdit> fileEdits;
  // [output] name: the setup program's file name, placeholders filled in; empty: none given.
  std::string outputName;
  // Where each key that was read is written, by its key path ("install.folder",
  // "language[1].texts.7.0"), for the messages of the build.
  std::map<std::string, SourcePlace> places;
  // What is not wrong but likely unmeant: texts of a language that fall back to another
  // language's. `lading build` shows them; with --strict they are errors.
  std::vector<ProjectError> warnings;

  // The place of `key`, or the project file without a line when it was not written.
  SourcePlace PlaceOf(const std::string& key) const;
};

}  // namespace lading::authoring
