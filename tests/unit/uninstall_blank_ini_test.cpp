// Which INI file the uninstaller deletes once it has taken the setup's entries out of it: only
// one with nothing but blank space left, never one that still holds a section, a key or a
// comment, and never one too long to have been read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blank_ini_file.h"

namespace lading {
namespace {

TEST(BlankIniFile, OnlyBlankSpaceCountsAsEmpty) {
  struct Case {
    const char* what;
    std::string text;
    bool blank;
  };
  const std::vector<Case> cases = {
      {"an empty file (what the profile functions leave)", "", true},
      {"line breaks of either kind, blanks and tabs", "\r\n\n \t\r\n", true},
      {"a section without keys is the user's", "[Other]\r\n", false},
      {"a key outside any section", "Key=1", false},
      {"a comment", "; kept\r\n", false},
      {"a single character after blank lines", "\r\n\r\nx", false},
      {"a zero byte is not blank space", std::string(1, '\0'), false},
      {"blank space up to the limit", std::string(kBlankIniLimit, ' '), true},
      {"one byte over the limit, even when blank", std::string(kBlankIniLimit + 1, ' '), false},
  };
  for (const Case& c : cases) {
    const u8* bytes = reinterpret_cast<const u8*>(c.text.data());
    EXPECT_EQ(IsBlankIniText(bytes, static_cast<u32>(c.text.size())), c.blank) << c.what;
  }
}

}  // namespace
}  // namespace lading
