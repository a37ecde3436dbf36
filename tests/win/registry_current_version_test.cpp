// The CurrentVersion folder reader that engine and uninstaller share, against values written
// into the real registry: REG_EXPAND_SZ is expanded as Windows expands it, and nothing that
// is not a whole folder path is ever handed on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/registry.h"
#include "platform/registry_locations.h"
#include "platform/types.h"

namespace {

constexpr char kValueName[] = "LadingTestFolder";

class CurrentVersionPath : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, lading::kCurrentVersionKey, 0,
                            KEY_SET_VALUE | KEY_QUERY_VALUE, &key_),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegDeleteValueA(key_, kValueName);
    RegCloseKey(key_);
  }
  void Store(DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExA(key_, kValueName, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  void StoreText(DWORD type, const std::string& text) {
    Store(type, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }

  HKEY key_ = nullptr;
};

TEST_F(CurrentVersionPath, ReadsTextsAndExpandsOnlyExpandableOnes) {
  char windows[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableA("WINDIR", windows, sizeof windows), 0u);
  struct Case {
    const char* what;
    DWORD type;
    std::string stored;
    std::string expected;
  };
  const Case cases[] = {
      {"plain text", REG_SZ, "C:\\Lading Test", "C:\\Lading Test"},
      {"plain text keeps its percent signs", REG_SZ, "C:\\%WINDIR%", "C:\\%WINDIR%"},
      {"expandable text", REG_EXPAND_SZ, "%WINDIR%\\lading", std::string(windows) + "\\lading"},
  };
  for (const Case& c : cases) {
    StoreText(c.type, c.stored);
    char buffer[lading::kPathCapacity] = "untouched";
    EXPECT_TRUE(lading::ReadCurrentVersionPath(kValueName, buffer)) << c.what;
    EXPECT_EQ(std::string(buffer), c.expected) << c.what;
  }
}

TEST_F(CurrentVersionPath, RefusesWhatIsNoWholePathAndLeavesTheBuffer) {
  // 250 characters expand past the 259 a path may have once %WINDIR% is in front.
  std::string longTail(250, 'x');
  DWORD number = 7;
  struct Case {
    const char* what;
    DWORD type;
    std::string stored;  // empty with REG_DWORD: the number is stored instead
  };
  const Case cases[] = {
      {"empty text", REG_SZ, ""},
      {"a number", REG_DWORD, ""},
      {"expands past a path's length", REG_EXPAND_SZ, "%WINDIR%\\" + longTail},
      {"expands to nothing", REG_EXPAND_SZ, ""},
  };
  for (const Case& c : cases) {
    if (c.type == REG_DWORD)
      Store(REG_DWORD, &number, sizeof number);
    else
      StoreText(c.type, c.stored);
    char buffer[lading::kPathCapacity] = "untouched";
    EXPECT_FALSE(lading::ReadCurrentVersionPath(kValueName, buffer)) << c.what;
    EXPECT_STREQ(buffer, "untouched") << c.what;
  }
  RegDeleteValueA(key_, kValueName);
  char buffer[lading::kPathCapacity] = "untouched";
  EXPECT_FALSE(lading::ReadCurrentVersionPath(kValueName, buffer)) << "missing value";
  EXPECT_STREQ(buffer, "untouched");
}

}  // namespace
