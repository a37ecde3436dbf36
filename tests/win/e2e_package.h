// Real setup programs for the installation tests under Wine: engine.exe with a package built
// by the package writer (files, uninstaller, language flags, texts), written to a test folder,
// and silent_install.exe running them as the engine's installation without pages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "formats/package_format.h"
#include "writer/chunks.h"
#include "writer/file_table.h"
#include "writer/settings_record.h"

namespace lading_test {

struct PackageFile {
  std::string name;                 // string 0
  std::string content;              // what the package stores
  uint32_t flags = 0;               // EntryFlag bits besides the platform bits
  uint32_t platforms = 0x0007E000;  // PlatformBits
  uint32_t destinationKind = lading::DestinationInstallTree;
  uint32_t fileOptions = 0;
  std::string customFolder;         // string 9
  std::string runArguments;         // string 8
  std::array<std::string, 7> shortcutStrings{};  // strings 1 to 7: folders, menu, desktop
  uint16_t shortcutValue = 0;       // the start-menu shortcut's icon index
  lading::writer::Method method = lading::writer::Method::Zlib;
  uint16_t kind = 0;                // DeltaEntry
  lading::writer::VersionBlock version;
  std::array<uint32_t, 6> fileTimes{};
  // Overrides of what the entry claims, to make its data fail verification.
  bool wrongSize = false, wrongChecksum = false;
  uint32_t claimedSize = 0;  // when not 0, the size the entry claims (its data stay small)
};

struct TestPackage {
  std::string product = "Lading Extract Test";
  std::string folder;               // default destination folder
  uint16_t languageFlags = 0;       // RecordFolderInRegistry, ReuseUninstaller, ...
  bool uninstaller = true;          // an UninstallerEntry first, "uninstall.exe"
  uint32_t folderKeyRoot = 1;
  std::string folderKey, folderValue, iniFile, iniSection, iniKey;
  std::vector<PackageFile> files;
  // The wizard: its look (null: none, as silent_install.exe needs none), pages and texts.
  const lading::writer::SetupSettings* settings = nullptr;
  std::vector<uint8_t> pageSequence = {6};
  uint32_t wizardFlags = 0;
  std::vector<std::pair<int, std::vector<std::string>>> sections;  // replace section n
  // Further records written (compressed) after the settings: pictures, title, title style.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records;
  // Further records of the language, stored as given (a list to be scrambled is scrambled
  // by the test).
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> languageChunks;
};

// Section-7 texts of the packages: the questions that installation asks and a few messages.
// Text 6 (create the folder?) is empty, so a missing folder is created without a question.
std::vector<std::string> InstallMessages();

// Builds the setup program of `shape` as `folder` + `name` and returns its path.
std::string WriteSetupProgram(const TestPackage& shape, const std::string& folder,
                              const std::string& name = "setup.exe");

// One run of silent_install.exe.
struct InstallRun {
  int exitCode = 0;
  std::vector<std::string> statuses;  // "status name" per entry
  std::string question;               // caption and text of the box answered, if any
};

// Runs silent_install.exe on `setup` with `arguments` (its options and the setup's switches
// after the setup path). With `answer` (6 Yes, 7 No) a message box of the run is answered.
InstallRun RunSilentInstall(const std::string& setup, const std::string& arguments = "",
                            int answer = 0, const std::string& options = "");
// The same with the copy of silent_install.exe at `program`, for runs that depend on what lies
// beside the program.
InstallRun RunSilentInstallFrom(const std::string& program, const std::string& setup,
                                const std::string& arguments = "", int answer = 0,
                                const std::string& options = "");

std::string SystemFolder();

// Paths below `folder` (recursively) whose names contain ".$$": work files.
std::vector<std::string> WorkFilesIn(const std::string& folder);

// The uninstall log sections at the end of an uninstaller file, after its program image.
struct LogRecord {
  std::string folder, name;
  uint8_t flags = 0;
};
struct LogGroup {
  std::vector<LogRecord> records;  // section 0x1235
  std::vector<uint16_t> otherSections;
};
// Reads the groups written after `imageSize` bytes; false when the bytes are not well formed
// or do not end with exactly one end record.
bool ReadUninstallLog(const std::string& bytes, size_t imageSize, std::vector<LogGroup>* groups);

}  // namespace lading_test
