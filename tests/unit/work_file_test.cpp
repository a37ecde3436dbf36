#include <gtest/gtest.h>

#include <set>
#include <string>

#include "install/work_file.h"

namespace lading {
namespace {

std::set<std::string> gTaken;
bool Taken(const char* path) { return gTaken.count(path) != 0; }

TEST(ChooseWorkFileName, ReplacesTheExtensionAndSkipsTakenNames) {
  struct Case { const char* destination; std::set<std::string> taken; const char* expected; };
  const Case cases[] = {
      {"C:\\App\\app.exe", {}, "C:\\App\\app.$$A"},
      {"C:\\App\\app.exe", {"C:\\App\\app.$$A"}, "C:\\App\\app.$$B"},
      {"C:\\App\\app.exe", {"C:\\App\\app.$$A", "C:\\App\\app.$$B"}, "C:\\App\\app.$$C"},
      {"C:\\App\\README", {}, "C:\\App\\README.$$A"},
      {"C:\\My.Folder\\README", {}, "C:\\My.Folder\\README.$$A"},  // a dot in a folder is no extension
      {"C:\\App\\archive.tar.gz", {}, "C:\\App\\archive.tar.$$A"},
  };
  for (const Case& c : cases) {
    gTaken = c.taken;
    char work[260];
    ASSERT_TRUE(ChooseWorkFileName(work, c.destination, ".$$A", Taken)) << c.destination;
    EXPECT_STREQ(work, c.expected);
  }
}

TEST(ChooseWorkFileName, FailsRatherThanOverflowOrOverwrite) {
  gTaken.clear();
  char work[260];
  std::string longName = "C:\\" + std::string(254, 'x');  // 257 characters, no room for ".$$A"
  EXPECT_FALSE(ChooseWorkFileName(work, longName.c_str(), ".$$A", Taken));
  for (char c = 'A'; c <= 'Z'; ++c) gTaken.insert(std::string("C:\\a.$$") + c);
  EXPECT_FALSE(ChooseWorkFileName(work, "C:\\a.b", ".$$A", Taken));
}

}  // namespace
}  // namespace lading
