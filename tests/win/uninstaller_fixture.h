// What the uninstaller tests need in place of a whole setup run: an
// "installation" made from the same uninstall data a setup would append. `Install` copies
// uninstaller.exe, appends the groups' data, and creates what the records name, as a setup
// would have: files, folders, shortcut files, registry keys, SharedDLLs counts, font values
// and the Uninstall entries. Snapshots of drive C: and of the registry then show what an
// uninstallation left behind or took away.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "writer/uninstall_data.h"

namespace uninstaller_test {

using lading::writer::Bytes;
using lading::writer::UninstallGroup;

extern const char kSharedDllsKey[];
extern const char kUninstallKey[];   // with its final "\"
extern const char kScratchKey[];     // HKCU: values the tests' helpers write, kept out of snapshots
extern const char kScratchTopKey[];  // HKCU: a first-level key, kept out of snapshots
// Uninstall entries whose name begins with this are kept out of snapshots: tests that run
// beside the one that takes snapshots register their products under such names.
extern const char kScratchProductPrefix[];

struct Installation {
  std::string uninstaller;            // full path of the uninstaller to write
  std::vector<UninstallGroup> groups;
  // The program beside the tests that the data is appended to.
  std::string program = "uninstaller.exe";
};

// Creates what the records of `installation` name and writes its uninstaller last. A record
// whose name starts with "component" becomes a copy of uninstaller_test_component.dll, whose
// DllUnregisterServer notes its call under kScratchKey (uninstaller/test_component/).
void Install(const Installation& installation);
// `program` (beside the tests) followed by `log` (the uninstall data as a setup appends it).
void WriteUninstaller(const std::string& path, const Bytes& log,
                      const std::string& program = "uninstaller.exe");

// The path a file record names, resolved as the uninstaller does.
std::string RecordPath(const std::string& uninstaller, const lading::writer::UninstallFileRecord& record);

// Starts `commandLine` and returns its process; Wait gives its exit code (0xDEADBEEF when it
// did not end in time, after killing it).
HANDLE Start(const std::string& commandLine);
DWORD Wait(HANDLE process, DWORD timeoutMs = 60000);
DWORD RunUninstaller(const std::string& path, const std::string& arguments);

// Polls until none of `paths` exists; false when some is still there after `timeoutMs`.
bool WaitUntilGone(const std::vector<std::string>& paths, DWORD timeoutMs);
// Names of the "_unin*.bat" files in the temporary folder.
std::set<std::string> SelfDeleteBatches();

// Waits (at most `timeoutMs`) for a message box with `caption`, presses `button` (IDYES, IDNO,
// IDOK) and returns the box's text; empty when no such box came.
std::string AnswerMessageBox(const std::string& caption, int button, DWORD timeoutMs = 30000);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& content);
void CreateFolderPath(const std::string& folder);
std::string ShellFolder(int csidl);
std::string TempFolder();  // with final "\"

// Registry helpers on the 32-bit view the uninstaller sees.
bool KeyExists(HKEY root, const std::string& key);
bool ValueExists(HKEY root, const std::string& key, const std::string& value);
std::string ReadString(HKEY root, const std::string& key, const std::string& value);
DWORD ReadDword(HKEY root, const std::string& key, const std::string& value, DWORD missing = 0xFFFFFFFFu);
void SetString(HKEY root, const std::string& key, const std::string& value, const std::string& data);
void SetDword(HKEY root, const std::string& key, const std::string& value, DWORD data);
void DeleteTree(HKEY root, const std::string& key);
void DeleteValue(HKEY root, const std::string& key, const std::string& value);

// Drive C: (names of files and folders; the temporary folders are left out) and the
// registry (HKEY_LOCAL_MACHINE\Software and HKEY_CURRENT_USER, Wine's own keys, the console
// settings and the tests' scratch key left out), one line per item, values with their data.
std::set<std::string> Snapshot();
// The same lines for `folder` and the registry keys `keys` (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE) alone, with everything below them.
std::set<std::string> SnapshotOf(const std::string& folder, const std::vector<std::pair<HKEY, std::string>>& keys);
// The lines only in `before` and only in `after`, for a failure message.
std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after);

// A TrueType file that holds only the name table, with `fullName` as its Macintosh full name.
std::string FakeTrueTypeFont(const std::string& fullName);

// A unique tag for names made by one test process.
std::string Tag();

}  // namespace uninstaller_test
