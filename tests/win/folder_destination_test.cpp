// Destination paths of every kind against the real system folders, and the in-use answer for
// files held open by someone else.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"
#include "package/file_entry.h"
#include "core/install_state.h"
#include "file_test_support.h"
#include "install_test_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using lading::u32;
using lading::u8;

using lading_test::Lower;
using lading_test::MakeEntry;

// Returns the folder without a final backslash, or an empty string if the lookup fails, since the
// buffer starts empty.
std::string SpecialFolder(int csidl) {
  char path[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
  return path;
}

std::string WindowsFolder() {
  char path[MAX_PATH];
  GetWindowsDirectoryA(path, MAX_PATH);
  return path;
}

std::string SystemFolder() {
  char path[MAX_PATH];
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}

std::string TempFolder() {
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  return path;  // with its final "\"
}

// Holds a file open for reading and writing with no sharing, as a running program or a loaded
// font would; closes it when it goes.
struct HeldFile {
  // CREATE_ALWAYS creates the file or empties an existing one, and share mode 0 keeps every other
  // open from succeeding.
  explicit HeldFile(const std::string& path)
      : handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  HANDLE handle;
};

// An ASSERT failure here leaves only this helper; the calling test goes on.
void WriteFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  // The call below is written as ::WriteFile because this helper's own name hides the Win32
  // function inside the namespace.
  DWORD written;
  ::WriteFile(h, "data", 4, &written, nullptr);
  CloseHandle(h);
}

class DestinationUnderWindows : public ::testing::Test {
 protected:
  // gState is saved whole and restored in TearDown. Its path pointers are aimed at the fixture's
  // own buffers, which live as long as the test. GetDestinationPath leaves its result in
  // workPath_.
  void SetUp() override {
    saved_ = gState;
    folder_ = lading_test::MakeTempFolder("dest");
    strcpy(installFolder_, folder_.c_str());
    strcpy(sourcePath_, "C:\\media\\setup.exe");
    gState.installFolder = installFolder_;
    gState.sourcePath = sourcePath_;
    gState.workPath = workPath_;
    gState.ntFamily = true;
  }
  void TearDown() override { gState = saved_; }
  std::string folder_;  // with its final "\"

 private:
  lading::InstallState saved_;
  char installFolder_[260];
  char sourcePath_[260];
  char workPath_[520];
};

// Kinds 0, 9 and 10 keep the entry's "sub\\" part; the other kinds use only the file name. Kind 8
// expands the custom folder "#TempDir#\\custom", where #TempDir# has no final backslash. With
// SourceResident the folder of sourcePath is used, whatever the kind.
TEST_F(DestinationUnderWindows, EveryKindGoesToItsFolder) {
  std::string temp = TempFolder();
  std::string tempWithout = temp.substr(0, temp.size() - 1);
  struct Case { u32 flags; u32 kind; std::string expected; };
  const Case cases[] = {
      {0, 0, folder_ + "sub\\app.dll"},
      {0, 1, WindowsFolder() + "\\app.dll"},
      {0, 2, SystemFolder() + "\\app.dll"},
      {0, 3, SpecialFolder(CSIDL_FONTS) + "\\app.dll"},
      {0, 4, folder_ + "app.dll"},
      {0, 5, SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\app.dll"},
      {0, 6, SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\app.dll"},
      {0, 7, temp + "app.dll"},
      {0, 8, tempWithout + "\\custom\\app.dll"},
      {0, 9, SpecialFolder(CSIDL_PERSONAL) + "\\sub\\app.dll"},
      {0, 10, SpecialFolder(CSIDL_APPDATA) + "\\sub\\app.dll"},
      {0, 11, folder_ + "app.dll"},
      {lading::SourceResident, 2, "C:\\media\\sub\\app.dll"},
  };
  for (const Case& c : cases) {
    std::vector<u8> entry = MakeEntry(c.flags, c.kind, "sub\\app.dll", "#TempDir#\\custom");
    EXPECT_EQ(lading::GetDestinationPath(entry.data()), 0) << "kind " << c.kind;
    // Paths are compared in lower case because Windows folder names can differ in case only.
    EXPECT_EQ(Lower(gState.workPath), Lower(c.expected)) << "kind " << c.kind;
  }
}

// Each kind is tried three times: with no file, with a free file and with a file held open. Only
// the system and fonts folders answer 1 when it is held.
TEST_F(DestinationUnderWindows, SharedPlacesReportAFileInUse) {
  struct Case { u32 kind; std::string folder; lading::i32 expectedWhenHeld; };
  const Case cases[] = {
      {2, SystemFolder() + "\\", 1},
      {3, SpecialFolder(CSIDL_FONTS) + "\\", 1},
      {4, folder_, 0},  // not a shared place: the answer is always 0
  };
  for (const Case& c : cases) {
    std::string name = "lading_inuse_" + std::to_string(GetCurrentProcessId()) + ".dll";
    std::string path = c.folder + name;
    std::vector<u8> entry = MakeEntry(0, c.kind, name, "");
    EXPECT_EQ(lading::GetDestinationPath(entry.data()), 0) << "kind " << c.kind << ": no file";
    WriteFile(path);
    EXPECT_EQ(lading::GetDestinationPath(entry.data()), 0) << "kind " << c.kind << ": free file";
    {
      HeldFile held(path);
      ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
      EXPECT_EQ(lading::GetDestinationPath(entry.data()), c.expectedWhenHeld) << "kind " << c.kind;
    }
    EXPECT_TRUE(DeleteFileA(path.c_str())) << path;
  }
}

// A missing file or a file no one holds is not locked. Both an exclusive holder and a reader that
// shares only reading make it locked.
TEST_F(DestinationUnderWindows, IsFileLockedOnlyForAFileOthersHold) {
  std::string path = folder_ + "locked.txt";
  EXPECT_FALSE(lading::IsFileLocked(path.c_str())) << "a missing file is not locked";
  WriteFile(path);
  EXPECT_FALSE(lading::IsFileLocked(path.c_str()));
  {
    HeldFile held(path);
    ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(lading::IsFileLocked(path.c_str()));
  }
  {
    // Another reader that shares reading only still keeps us from writing.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(lading::IsFileLocked(path.c_str()));
    CloseHandle(reader);
  }
  EXPECT_FALSE(lading::IsFileLocked(path.c_str()));
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// Read-only alone does not count as locked, and the check leaves the attribute as it found it.
TEST_F(DestinationUnderWindows, AReadOnlyFileIsNotLockedAndStaysReadOnly) {
  std::string path = folder_ + "readonly.txt";
  WriteFile(path);
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(lading::IsFileLocked(path.c_str()));
  DWORD attributes = GetFileAttributesA(path.c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY) << "the attribute is put back";
  // A read-only file cannot be opened for writing, so it is held by a reader that excludes
  // writers.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(lading::IsFileLocked(path.c_str())) << "read-only and held";
  CloseHandle(reader);
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  // DeleteFileA fails on a read-only file, so the attribute is cleared first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(DestinationUnderWindows, FileReferencesUseTheEntriesDestination) {
  // The table is a 32-bit entry count, here 2, followed by the entries themselves.
  std::vector<u8> table(4, 0);
  lading::WriteU32(&table[0], 2);
  for (const std::vector<u8>& e : {MakeEntry(0, 0, "bin\\tool.exe", ""), MakeEntry(0, 1, "x.ini", "")})
    table.insert(table.end(), e.begin(), e.end());
  gState.currentLanguage = 0;
  gState.fileTables[0] = table.data();
  gState.fileTableSizes[0] = static_cast<u32>(table.size());
  char destination[260];
  // "X.INI" matches the entry "x.ini" although the case differs, and that entry's kind 1 puts it
  // in the Windows folder.
  lading::ResolveFileReference(destination, "X.INI");
  EXPECT_EQ(Lower(destination), Lower(WindowsFolder() + "\\x.ini"));
  // A reference that starts with a folder variable is expanded rather than looked up in the table.
  lading::ResolveFileReference(destination, "#Windows#\\win.ini");
  EXPECT_EQ(Lower(destination), Lower(WindowsFolder() + "\\win.ini"));
}

}  // namespace
