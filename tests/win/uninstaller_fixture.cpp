/*
 * Sets up and inspects the Windows state the uninstaller tests work on: it lays out an
 * installation's files, shortcuts and registry keys, writes an uninstaller program with its
 * encoded log appended, starts and waits for processes, and answers their message boxes. Paths in
 * uninstall records are resolved against the uninstaller's own folder by RecordPath, which
 * InstallFile uses as well. Snapshot and SnapshotOf turn folders and registry trees into sets of
 * text lines, and Difference compares two such sets, so a test can show that a run changed nothing
 * or exactly what it changed. Registry and file helpers either throw on setup failure or return a
 * neutral value on read failure.
 */
#include "uninstaller_fixture.h"

#include <shlobj.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_support.h"
#include "file_test_support.h"

namespace uninstaller_test {

using lading::writer::UninstallFileRecord;

const char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Snapshot skips this key and kScratchTopKey under HKCU, and Uninstall entries beginning with
// kScratchProductPrefix under HKLM, so tests that work there do not disturb whole-system snapshots
// taken at the same time.
const char kScratchKey[] = "Software\\LadingUninstallerScratch";
const char kScratchTopKey[] = "LadingUninstallerScratchTop";
const char kScratchProductPrefix[] = "LadingUT Scratch ";
const char kFontsKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

namespace {

using lading_test::Lower;

// With no backslash in the path, find_last_of gives npos and the whole string is returned.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// With no backslash, npos + 1 wraps to 0, so the whole string is the name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Raises the SharedDLLs use count of `path` by one; a missing value counts as 0, so the first call
// stores 1.
void AddSharedCount(const std::string& path) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot open SharedDLLs");
  DWORD count = 0, size = sizeof count;
  if (RegQueryValueExA(key, path.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size) !=
      ERROR_SUCCESS)
    count = 0;
  ++count;
  RegSetValueExA(key, path.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&count), sizeof count);
  RegCloseKey(key);
}

// Lays out one file record: an empty name is a folder record, the uninstaller itself is left for
// Install, names beginning with "component" get a real library copied beside the tests, font
// records get a minimal font plus a Fonts entry, and shared records also raise their SharedDLLs
// count.
void InstallFile(const std::string& uninstaller, const UninstallFileRecord& record) {
  std::string path = RecordPath(uninstaller, record);
  if (record.name.empty()) {
    CreateFolderPath(path);
    return;
  }
  CreateFolderPath(FolderOf(path));
  if (Lower(path) == Lower(uninstaller)) return;  // written last, with its data
  if (record.name.compare(0, 9, "component") == 0) {
    std::string library = lading_test::ProgramFolder() + "uninstaller_test_component.dll";
    if (!CopyFileA(library.c_str(), path.c_str(), FALSE)) throw std::runtime_error("cannot copy " + path);
  } else if (record.flags & lading::FileRecordFont) {
    std::string fullName = "LadingUT " + record.name;
    WriteFileBytes(path, FakeTrueTypeFont(fullName));
    SetString(HKEY_LOCAL_MACHINE, kFontsKey, fullName + " (TrueType)", record.name);
  } else {
    WriteFileBytes(path, "installed: " + record.name);
  }
  if (record.flags & lading::FileRecordShared) AddSharedCount(path);
}

void InstallGroup(const std::string& uninstaller, const UninstallGroup& group) {
  for (const UninstallFileRecord& f : group.files) InstallFile(uninstaller, f);
  for (const auto& s : group.shortcuts) {
    CreateFolderPath(s.folder);
    WriteFileBytes(s.folder + "\\" + s.name, "shortcut");
  }
  for (const auto& k : group.language.keys) {
    // Root numbers 0, 2 and 3 map to classes root, local machine and users; every other number
    // means the current user.
    HKEY root = k.root == 2 ? HKEY_LOCAL_MACHINE : k.root == 0 ? HKEY_CLASSES_ROOT
                                                 : k.root == 3 ? HKEY_USERS : HKEY_CURRENT_USER;
    SetString(root, k.key, "Installed", "yes");
    // The nested subkey means the uninstaller has to remove a whole tree, not just an empty key.
    SetString(root, k.key + "\\Settings\\Window", "Size", "640x480");
  }
  // The Uninstall entry is written only for groups that name one; UninstallString holds the bare
  // uninstaller path.
  if (!group.language.uninstallKeyName.empty()) {
    std::string key = kUninstallKey + group.language.uninstallKeyName;
    SetString(HKEY_LOCAL_MACHINE, key, "DisplayName", group.language.uninstallKeyName);
    SetString(HKEY_LOCAL_MACHINE, key, "UninstallString", uninstaller);
  }
}

// A skipped key ending in "*" stands for every key whose path begins with what precedes it.
void DumpKey(HKEY root, const std::string& prefix, const std::string& path,
             const std::vector<std::string>& skipped, std::set<std::string>& out) {
  // Matching is case-insensitive; a skipped entry without "*" must equal the path exactly.
  for (const std::string& s : skipped) {
    bool begins = !s.empty() && s.back() == '*';
    std::string text = Lower(begins ? s.substr(0, s.size() - 1) : s);
    if (begins ? Lower(path).compare(0, text.size(), text) == 0 : Lower(path) == text) return;
  }
  HKEY key;
  // A key that cannot be opened adds nothing, so a removed key and a missing key look the same.
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  // The key gets its own line ending in a backslash, so an empty key still shows up in a snapshot.
  out.insert(prefix + path + "\\");
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD nameSize = sizeof name, type = 0, dataSize = 0;
    // The first call passes no buffer and only learns the data size; it also overwrites nameSize,
    // which is reset below before the second call.
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    std::string data(dataSize, '\0');
    nameSize = sizeof name;
    RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &dataSize);
    std::ostringstream line;
    line << prefix << path << "|" << name << "|" << type << "|";
    // Only the first 64 bytes go into the line, as hex numbers separated by dots; values that
    // differ only after them compare equal.
    for (DWORD k = 0; k < dataSize && k < 64; ++k) line << std::hex << (static_cast<unsigned>(data[k]) & 0xFF) << ".";
    out.insert(line.str());
  }
  // Subkey names are gathered and the key is closed before recursing, so no handle of this level
  // stays open while deeper levels are read.
  std::vector<std::string> children;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& c : children)
    DumpKey(root, prefix, path.empty() ? c : path + "\\" + c, skipped, out);
}

// Adds every file and folder under `folder` to `out`, folders with a trailing backslash; a skipped
// entry matches the folder with or without its trailing backslash (TempFolder ends in one), or a
// single file path exactly.
void ListFolder(const std::string& folder, const std::vector<std::string>& skipped, std::set<std::string>& out) {
  for (const std::string& s : skipped)
    if (Lower(folder + "\\") == Lower(s) || Lower(folder) == Lower(s)) return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> subfolders;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    bool skip = false;
    for (const std::string& s : skipped) skip = skip || Lower(path) == Lower(s);
    if (skip) continue;
    bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    out.insert(path + (isFolder ? "\\" : ""));
    // Reparse points are listed but not entered, so a junction that points back up the tree cannot
    // make the walk loop.
    if (isFolder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) subfolders.push_back(path);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& s : subfolders) ListFolder(s, skipped, out);
}

}  // namespace

// The process id separates the names of tests that run at the same time in different processes.
std::string Tag() { return std::to_string(GetCurrentProcessId()); }

// The long form is used so that paths built from it compare equal with paths the uninstaller
// reports; the trailing backslash from GetTempPathA is kept, which callers rely on when they
// append a name.
std::string TempFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  char full[MAX_PATH];
  GetLongPathNameA(temp, full, MAX_PATH);
  return full;
}

std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, TRUE)) throw std::runtime_error("no special folder");
  return path;
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteFileBytes(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The search begins at index 3 to skip a drive root; for "C:\a\b" it creates "C:\a" and then, with
// npos, the whole path. Errors for folders that already exist are ignored; only the final check
// throws.
void CreateFolderPath(const std::string& folder) {
  for (size_t at = folder.find('\\', 3); ; at = folder.find('\\', at + 1)) {
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) break;
  }
  if (!FolderExists(folder)) throw std::runtime_error("cannot create " + folder);
}

std::string RecordPath(const std::string& uninstaller, const UninstallFileRecord& record) {
  std::string folder = record.folder;
  if (folder == ".") folder = FolderOf(uninstaller);
  else if (folder.compare(0, 2, ".\\") == 0) folder = FolderOf(uninstaller) + folder.substr(1);
  return record.name.empty() ? folder : folder + "\\" + record.name;
}

// The uninstaller is the program's bytes followed by the log; anything shorter than 1024 bytes is
// taken as a missing program.
void WriteUninstaller(const std::string& path, const Bytes& log, const std::string& programName) {
  std::string program = lading_test::ReadWholeText(lading_test::ProgramFolder() + programName);
  if (program.size() < 1024) throw std::runtime_error(programName + " not found beside the tests");
  WriteFileBytes(path, program + std::string(log.begin(), log.end()));
}

// The uninstaller file is written last, after every group's files, so its log can be appended to
// the program in one write.
void Install(const Installation& installation) {
  CreateFolderPath(FolderOf(installation.uninstaller));
  for (const UninstallGroup& g : installation.groups) InstallGroup(installation.uninstaller, g);
  WriteUninstaller(installation.uninstaller, lading::writer::EncodeUninstallLog(installation.groups),
                   installation.program);
}

// The command line is copied because CreateProcessA may write into its buffer; the thread handle
// is closed here and the caller owns the process handle, which Wait closes.
HANDLE Start(const std::string& commandLine) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    throw std::runtime_error("cannot start " + commandLine);
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// A process that is still running at the timeout is terminated, and 0xDEADBEEF is returned in
// place of an exit code; the handle is closed in both cases.
DWORD Wait(HANDLE process, DWORD timeoutMs) {
  DWORD code = 0xDEADBEEFu;
  if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process, &code);
  } else {
    TerminateProcess(process, 0xDEADBEEFu);
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
  return code;
}

DWORD RunUninstaller(const std::string& path, const std::string& arguments) {
  return Wait(Start("\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments)));
}

bool WaitUntilGone(const std::vector<std::string>& paths, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    bool any = false;
    // GetFileAttributesA matches files and folders alike, so a path is gone only when neither
    // exists.
    for (const std::string& p : paths) any = any || GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!any) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(100);
  }
}

// Returns only the bare names of the batch files matching "_unin*.bat" in the temporary folder.
std::set<std::string> SelfDeleteBatches() {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((TempFolder() + "_unin*.bat").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

namespace {

// Appends the text of every Static child that has any text, so a box with several text controls
// yields them joined in enumeration order.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM text) {
  char className[32] = "";
  GetClassNameA(child, className, sizeof className);
  char buffer[1024] = "";
  GetWindowTextA(child, buffer, sizeof buffer);
  if (lstrcmpiA(className, "Static") == 0 && buffer[0]) *reinterpret_cast<std::string*>(text) += buffer;
  return TRUE;
}

}  // namespace

// Waits for a dialog of class "#32770" with exactly this caption, returns its text, and posts the
// button id as a WM_COMMAND as if the button had been clicked; an empty string means no box
// appeared within the timeout.
std::string AnswerMessageBox(const std::string& caption, int button, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  HWND box = nullptr;
  while (!(box = FindWindowA("#32770", caption.c_str())) && GetTickCount() - start < timeoutMs) Sleep(100);
  if (!box) return "";
  std::string text;
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
  // Gone before the next box with the same caption is looked for.
  for (start = GetTickCount(); IsWindow(box) && GetTickCount() - start < 10000;) Sleep(50);
  return text;
}

bool KeyExists(HKEY root, const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool ValueExists(HKEY root, const std::string& key, const std::string& value) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  bool found = RegQueryValueExA(k, value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(k);
  return found;
}

std::string ReadString(HKEY root, const std::string& key, const std::string& value) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "";
  char data[1024] = "";
  // One byte is held back so the buffer stays terminated even when the stored string has no
  // terminating zero.
  DWORD size = sizeof data - 1;
  if (RegQueryValueExA(k, value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    data[0] = 0;
  RegCloseKey(k);
  return data;
}

// Returns `missing` when the key or the value cannot be read.
DWORD ReadDword(HKEY root, const std::string& key, const std::string& value, DWORD missing) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return missing;
  DWORD data = missing, size = sizeof data;
  if (RegQueryValueExA(k, value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS)
    data = missing;
  RegCloseKey(k);
  return data;
}

void SetString(HKEY root, const std::string& key, const std::string& value, const std::string& data) {
  HKEY k;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create key " + key);
  // The size counts the terminating zero, as REG_SZ data expects.
  RegSetValueExA(k, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>(data.size() + 1));
  RegCloseKey(k);
}

void SetDword(HKEY root, const std::string& key, const std::string& value, DWORD data) {
  HKEY k;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create key " + key);
  RegSetValueExA(k, value.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(k);
}

// Deletes subkeys depth first; index 0 is read each time because each deletion shifts the
// remaining subkeys down. A missing key only makes the final delete fail.
void DeleteTree(HKEY root, const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
    char name[256];
    DWORD size = sizeof name;
    while (RegEnumKeyExA(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      DeleteTree(k, name);
      size = sizeof name;
    }
    RegCloseKey(k);
  }
  RegDeleteKeyA(root, key.c_str());
}

void DeleteValue(HKEY root, const std::string& key, const std::string& value) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return;
  RegDeleteValueA(k, value.c_str());
  RegCloseKey(k);
}

// Lists drive C: and the registry branches that uninstallers touch, leaving out places that tests
// running at the same time write to.
std::set<std::string> Snapshot() {
  std::set<std::string> out;
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  // Temporary folders hold the tests' own folders and the batch files of self-deletions; the
  // rename list of Windows 98 may be written by a test running beside this one.
  ListFolder("C:", {TempFolder(), std::string(windows) + "\\temp", std::string(windows) + "\\wininit.ini"}, out);
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM\\", "Software", {kUninstallKey + std::string(kScratchProductPrefix) + "*"}, out);
  // HKCU\Console holds the settings of console windows, which Windows always has and Wine
  // writes when the first console opens (the batch file of a self-deletion may open it).
  DumpKey(HKEY_CURRENT_USER, "HKCU\\", "", {"Software\\Wine", kScratchKey, kScratchTopKey, "Console"}, out);
  return out;
}

// Any root other than HKEY_LOCAL_MACHINE is labelled "HKCU\" in the lines.
std::set<std::string> SnapshotOf(const std::string& folder, const std::vector<std::pair<HKEY, std::string>>& keys) {
  std::set<std::string> out;
  ListFolder(folder, {}, out);
  for (const auto& key : keys)
    DumpKey(key.first, key.first == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\", key.second, {}, out);
  return out;
}

// Returns an empty string when both sets are equal, which tests compare against "".
std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::string text;
  for (const std::string& s : before)
    if (!after.count(s)) text += "  gone:  " + s + "\n";
  for (const std::string& s : after)
    if (!before.count(s)) text += "  added: " + s + "\n";
  return text;
}

// The offset table is 12 bytes plus one 16-byte table record, so the name table starts at 28; its
// 6-byte header and one 12-byte record put the strings at 18. The length is a single byte, so
// names longer than 255 characters do not fit.
std::string FakeTrueTypeFont(const std::string& fullName) {
  // Offset table with one table record ("name"), then the name table with one Macintosh
  // (platform 1) record of name id 4, all numbers big-endian.
  std::string f(12 + 16, '\0');
  f[5] = 1;
  f.replace(12, 4, "name");
  const unsigned table = 28;
  f[12 + 11] = static_cast<char>(table);
  std::string name(6 + 12, '\0');
  name[3] = 1;                                  // one record
  name[5] = 18;                                 // strings after the record
  name[6 + 1] = 1;                              // platform 1
  name[6 + 7] = 4;                              // name id 4
  name[6 + 9] = static_cast<char>(fullName.size());
  return f + name + fullName;
}

}  // namespace uninstaller_test
