// Folder variables against the real Windows lookups: each token's value compared with what
// the system itself answers through other calls than the engine's.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "core/install_state.h"
#include "file_test_support.h"

namespace {

using lading::gState;

using lading_test::Lower;

// A root such as "C:\\" keeps its backslash because its size is 3. "C:\\Temp\\" becomes
// "C:\\Temp".
std::string WithoutFinalBackslash(std::string s) {
  if (s.size() > 3 && s.back() == '\\') s.pop_back();
  return s;
}

// With no backslash, find_last_of gives npos and the whole string is returned.
std::string Parent(const std::string& s) { return s.substr(0, s.find_last_of('\\')); }

std::string SpecialFolder(int csidl) {
  char path[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return "";
  return path;
}

// Returns an empty string if the key or the value cannot be read.
std::string CurrentVersionValue(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return "";
  char value[MAX_PATH] = "";
  DWORD size = sizeof value;
  LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? value : "";
}

std::string Expand(const std::string& text) {
  char buffer[260];
  lading::ExpandVariables(buffer, text.c_str(), sizeof buffer);
  return buffer;
}

class FolderLookups : public ::testing::Test {
 protected:
  // ntFamily follows the running system, so the engine takes the lookup path that belongs to it.
  void SetUp() override {
    saved_ = gState;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    gState.ntFamily = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  }
  void TearDown() override { gState = saved_; }

 private:
  lading::InstallState saved_;
};

TEST_F(FolderLookups, SystemFoldersMatchWhatWindowsReports) {
  char windows[MAX_PATH], system[MAX_PATH], temp[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
  ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
  std::string programFiles = CurrentVersionValue("ProgramFilesDir");
  std::string commonFiles = CurrentVersionValue("CommonFilesDir");
  ASSERT_FALSE(programFiles.empty());
  // If the CommonFilesDir value is absent, the test expects "Common Files" below Program Files.
  if (commonFiles.empty()) commonFiles = programFiles + "\\Common Files";

  struct Case { const char* text; std::string expected; };
  const Case cases[] = {
      {"#Windows#", windows},
      {"#System#\\x.dll", std::string(system) + "\\x.dll"},
      {"#TempDir#", WithoutFinalBackslash(temp)},
      {"#TempDir#\\a", WithoutFinalBackslash(temp) + "\\a"},
      {"#Program Files#\\Tools", programFiles + "\\Tools"},
      {"#CommonFiles#", commonFiles},
  };
  for (const Case& c : cases) EXPECT_EQ(Lower(Expand(c.text)), Lower(c.expected)) << c.text;
}

TEST_F(FolderLookups, ShellFoldersMatchWhatTheShellReports) {
  std::string commonAppData = SpecialFolder(CSIDL_COMMON_APPDATA);
  ASSERT_FALSE(commonAppData.empty());
  struct Case { const char* text; std::string expected; };
  const Case cases[] = {
      {"#MyDocuments#", SpecialFolder(CSIDL_PERSONAL)},
      {"#AppData#", SpecialFolder(CSIDL_APPDATA)},
      {"#LocalAppData#", SpecialFolder(CSIDL_LOCAL_APPDATA)},
      {"#AllUsersAppData#", commonAppData},
      {"#UserDir#", SpecialFolder(CSIDL_PROFILE)},
      {"#AllUsersDir#", Parent(commonAppData)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.expected.empty()) << c.text;
    EXPECT_EQ(Lower(Expand(c.text)), Lower(WithoutFinalBackslash(c.expected))) << c.text;
  }
}

TEST_F(FolderLookups, GetShellFolderLeavesTheBufferWhenThereIsNoSuchFolder) {
  char buffer[260] = "unchanged";
  EXPECT_FALSE(lading::GetShellFolder(buffer, 0x7E));
  // The failed lookup must leave the caller's text untouched.
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_TRUE(lading::GetShellFolder(buffer, lading::kFolderFonts));
  EXPECT_EQ(Lower(buffer), Lower(SpecialFolder(CSIDL_FONTS)));
}

TEST_F(FolderLookups, DateIsTodaysLocalDate) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // year*10000 + month*100 + day gives the year followed by two-digit month and day; for example,
  // month 3 and day 7 end in "0307".
  std::string expected = std::to_string(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
  EXPECT_EQ(Expand("#Date#"), expected);
}

}  // namespace
