// Source patterns pick the same files in the same order on every platform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "project/source_pattern.h"
#include "temp_folder.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

TEST(SourcePattern, WildcardsMatchWithinOneName) {
  struct Case { const char* name; const char* pattern; bool matches; };
  const Case cases[] = {
      {"a.txt", "*.txt", true},        {"a.txt", "*.TXT", false},  // case counts everywhere
      {"abc", "a?c", true},            {"ac", "a?c", false},
      {"", "*", true},                 {"", "?", false},
      {"abc", "abc", true},            {"abc", "ab", false},
      {"abc", "abcd", false},          {"a", "**", true},
      {"abcabd", "*abd", true},        // the star must give back what it took first
      {"mississippi", "m*iss*ppi", true},
      {"ab", "a*b*c", false},          {"x.tar.gz", "*.gz", true},
      {"x.gz.tar", "*.gz", false},     {"readme", "*e*e", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

class SourcePatternFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(lading_test::MakeTempFolder("pattern")).parent_path();
    fs::remove_all(root_);
    for (const char* name : {"b.txt", "a.txt", "A.txt", ".hidden.txt", "notes.md", "sub1/x.dll", "sub2/y.dll",
                             "sub2/x.dll", "sub-1/z.dll", "sub1/deep/w.dll", "sub/v.dll"}) {
      fs::create_directories((root_ / name).parent_path());
      std::ofstream(root_ / name) << name;
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  // The matches as paths relative to the fixture, with "/".
  std::vector<std::string> Expand(const std::string& pattern) {
    std::vector<std::string> out;
    for (const fs::path& p : ExpandWildcards(root_ / pattern)) out.push_back(fs::relative(p, root_).generic_string());
    return out;
  }

  fs::path root_;
};

TEST_F(SourcePatternFolder, ExpandsEveryComponentInSortedOrder) {
  using List = std::vector<std::string>;
  struct Case { const char* pattern; List expected; };
  const Case cases[] = {
      {"*.txt", {"A.txt", "a.txt", "b.txt"}},  // a leading dot needs a dot in the pattern
      {".*", {".hidden.txt"}},
      {"?.txt", {"A.txt", "a.txt", "b.txt"}},
      {"sub*/x.dll", {"sub1/x.dll", "sub2/x.dll"}},
      {"*/*.dll", {"sub/v.dll", "sub-1/z.dll", "sub1/x.dll", "sub2/x.dll", "sub2/y.dll"}},
      {"*/*", {"sub/v.dll", "sub-1/z.dll", "sub1/deep", "sub1/x.dll", "sub2/x.dll", "sub2/y.dll"}},
      {"notes.md", {"notes.md"}},
      {"sub1", {"sub1"}},
      {"missing.txt", {}},
      {"missing/*.txt", {}},
      {"*.txt/x", {}},  // a file where a folder is needed
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.pattern), c.expected) << c.pattern;
}

TEST_F(SourcePatternFolder, FoldersGiveEveryFileBelowWithWindowsSeparators) {
  fs::create_directory_symlink(root_, root_ / "sub2" / "loop");  // not entered
  std::vector<std::string> names;
  for (const auto& [path, relative] : FilesBelow(root_)) {
    names.push_back(relative);
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
  }
  // Component by component, so "sub" comes first. A plain sort of whole paths would put
  // "sub-1\z.dll" first, and would order "sub" and "sub1" one way with "/" ("/" < "1") and
  // the other with "\".
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.txt", "A.txt", "a.txt", "b.txt", "notes.md", "sub\\v.dll",
                                             "sub-1\\z.dll", "sub1\\deep\\w.dll", "sub1\\x.dll", "sub2\\x.dll",
                                             "sub2\\y.dll"}));
  EXPECT_TRUE(FilesBelow(root_ / "missing").empty());
}

}  // namespace
}  // namespace lading::authoring
