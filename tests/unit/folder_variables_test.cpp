// Expansion of folder variables in package texts, natively: the install and source folders,
// the date and unknown tokens are resolved here; the system's folders are not found, so their
// tokens stay as written.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "folders/folder_tokens.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "core/install_state.h"

namespace lading {
namespace {

// The fixture saves the global gState and points its installFolder and sourcePath at the fixture's
// own buffers. TearDown restores the saved state, so later tests see the original pointers again.
class FolderVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gState;
    gState.installFolder = installFolder_;
    gState.sourcePath = sourcePath_;
    // Use copies into the buffers gState already points at, so a case can switch folders without
    // touching gState. Each text must fit the 260-byte buffers.
    Use("C:\\Apps\\", "E:\\setup\\setup.exe");
  }
  void TearDown() override { gState = saved_; }
  void Use(const char* installFolder, const char* sourcePath) {
    strcpy(installFolder_, installFolder);
    strcpy(sourcePath_, sourcePath);
  }
  static std::string Expand(const std::string& text) {
    // The buffer is as large as the capacity given to the measuring call, so an expansion here is
    // never cut.
    std::vector<char> buffer(65500);
    ExpandVariables(buffer.data(), text.c_str(), static_cast<u32>(buffer.size()));
    return buffer.data();
  }

 private:
  InstallState saved_;
  char installFolder_[260];
  char sourcePath_[260];
};

// This is the expected text for #Date#: the decimal number from TodayAsNumber, such as 20061231.
std::string Today() { return std::to_string(TodayAsNumber()); }

struct ExpansionCase {
  const char* installFolder;
  const char* sourcePath;
  std::string text;
  std::string expected;
};

// An unknown token is removed with both of its '#'. In "a#b#c#d", "#b#" goes and the lone '#' in
// "c#d" stays, giving "ac#d". InstallDir loses a final backslash except on a drive root, so "D:\\"
// plus "\\x" gives "D:\\\\x". SourceDir is the source path up to its last backslash, or the whole
// path when it has none.
std::vector<ExpansionCase> ExpansionCases() {
  const char* apps = "C:\\Apps\\";
  const char* setup = "E:\\setup\\setup.exe";
  return {
      {apps, setup, "Item #1", "Item #1"},
      {apps, setup, "Item #1 and #2", "Item 2"},
      {apps, setup, "#InstallDir#\\bin", "C:\\Apps\\bin"},
      {apps, setup, "#installdir#\\bin", "C:\\Apps\\bin"},
      {apps, setup, "#INSTALLDIR#", "C:\\Apps"},
      {apps, setup, "#Windows #\\x", "\\x"},
      {apps, setup, "#InstallDir#\\#Date#", "C:\\Apps\\" + Today()},
      {apps, setup, "#SourceDir#\\data", "E:\\setup\\data"},
      {"D:\\", setup, "#InstallDir#", "D:\\"},
      {"D:\\", setup, "#InstallDir#\\x", "D:\\\\x"},
      {apps, "E:\\setup.exe", "#SourceDir#", "E:"},
      {apps, "setup.exe", "#SourceDir#", "setup.exe"},
      // A value with '#' is not scanned again.
      {"C:\\C#Work\\", setup, "#InstallDir#\\#x", "C:\\C#Work\\#x"},
      {"C:\\A#Date#B", setup, "#InstallDir#", "C:\\A#Date#B"},
      // Without Windows the system folders cannot be named: the token stays.
      {apps, setup, "#MyDocuments#\\Notes", "#MyDocuments#\\Notes"},
      {apps, setup, "#windows#\\#InstallDir#", "#windows#\\C:\\Apps"},
      {apps, setup, "##", ""},
      {apps, setup, "a##b", "ab"},
      {apps, setup, "a#b#c#d", "ac#d"},
      {apps, setup, "#", "#"},
      {apps, setup, "", ""},
      {apps, setup, "#" + std::string(300, 'x') + "#tail", "tail"},
      {apps, setup, "#" + std::string(257, 'x') + "#tail", "tail"},
  };
}

// The same rows drive the measuring test below, so the measured length and the written text agree
// case by case.
TEST_F(FolderVariables, ExpandsKnownTokensAndDropsUnknownOnes) {
  for (const ExpansionCase& c : ExpansionCases()) {
    Use(c.installFolder, c.sourcePath);
    EXPECT_EQ(Expand(c.text), c.expected) << c.text.substr(0, 40);
  }
}

TEST_F(FolderVariables, MeasuringGivesTheLengthOfTheExpansion) {
  for (const ExpansionCase& c : ExpansionCases()) {
    Use(c.installFolder, c.sourcePath);
    // A null destination only measures: the result is the expansion's length without the
    // terminator.
    u32 length = ExpandVariables(nullptr, c.text.c_str(), 65500);
    EXPECT_EQ(length, c.expected.size()) << c.text.substr(0, 40);
    // A buffer of exactly length + 1 bytes holds the whole expansion.
    std::vector<char> exact(length + 1, 'x');
    // The capacity here is length + 1, just enough to fit with no cut. The return value is still
    // the length.
    EXPECT_EQ(ExpandVariables(exact.data(), c.text.c_str(), length + 1), length);
    EXPECT_EQ(std::string(exact.data()), c.expected) << c.text.substr(0, 40);
  }
}

// Capacities run from 0 to two past what is needed. The return value is always the full length,
// and no byte from index capacity on is touched. With capacity 0 nothing is written, so no
// terminator is checked.
TEST_F(FolderVariables, AShortCapacityCutsAndStillTerminates) {
  const std::string text = "#InstallDir#\\sub\\file.txt";
  const std::string expected = "C:\\Apps\\sub\\file.txt";
  for (u32 capacity = 0; capacity <= expected.size() + 2; ++capacity) {
    char buffer[64];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ExpandVariables(buffer, text.c_str(), capacity), expected.size())
        << "the full length whatever fits";
    for (u32 i = capacity; i < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], 'x') << "wrote byte " << i << " with capacity " << capacity;
    if (capacity == 0) continue;
    // One byte goes to the terminator, capped at the full length: capacity 5 keeps "C:\\A", which
    // is 4 characters.
    u32 kept = capacity - 1 < expected.size() ? capacity - 1 : static_cast<u32>(expected.size());
    EXPECT_EQ(std::string(buffer), expected.substr(0, kept)) << capacity;
  }
}

// Source and destination are the same buffer. The result is 7 ("C:\\Apps") + 1 + 8 ("E:\\setup") +
// 2 ("\\x") = 18 characters.
TEST_F(FolderVariables, ExpandsIntoItsOwnText) {
  char buffer[260] = "#InstallDir#\\#SourceDir#\\x";
  EXPECT_EQ(ExpandVariables(buffer, buffer, sizeof buffer), 18u);
  EXPECT_STREQ(buffer, "C:\\Apps\\E:\\setup\\x");
}

TEST_F(FolderVariables, AnEmptyExpansionEmptiesTheDestination) {
  char buffer[16] = "old text";
  // "#gone#" is an unknown token and is dropped. The length is 0 and the old text is overwritten
  // with an empty string.
  EXPECT_EQ(ExpandVariables(buffer, "#gone#", sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST(ResolveVariable, ValuesLoseTheirFinalBackslashExceptADriveRoot) {
  // This plain TEST has no fixture, so it saves and restores gState itself.
  InstallState saved = gState;
  char folder[260];
  gState.installFolder = folder;
  struct Case { const char* installFolder; const char* expected; };
  const Case cases[] = {
      {"C:\\Apps\\", "C:\\Apps"}, {"C:\\Apps", "C:\\Apps"}, {"D:\\", "D:\\"}, {"", ""},
      {"\\\\server\\share\\", "\\\\server\\share"},
  };
  for (const Case& c : cases) {
    strcpy(folder, c.installFolder);
    char buffer[260] = "#InstallDir#";
    // ResolveVariable replaces the single token in the buffer with its value, in place.
    ResolveVariable(buffer);
    EXPECT_STREQ(buffer, c.expected) << c.installFolder;
  }
  // A 259-character folder fills the token's buffer exactly.
  std::string longest = "C:\\" + std::string(256, 'a');
  strcpy(folder, longest.c_str());
  char buffer[260] = "#InstallDir#";
  ResolveVariable(buffer);
  EXPECT_EQ(std::string(buffer), longest);
  gState = saved;
}

TEST(DateNumber, IsYearMonthDayAsOneDecimalNumber) {
  // The number is year * 10000 + month * 100 + day: 2000, 1, 2 gives 20000102.
  EXPECT_EQ(DateNumber(2006, 12, 31), 20061231u);
  EXPECT_EQ(DateNumber(2000, 1, 2), 20000102u);
  u32 today = TodayAsNumber();
  // Today's date changes, so only its range and its month and day digits are checked.
  EXPECT_GT(today, 20200101u);
  EXPECT_LE(today % 100, 31u);
  EXPECT_LE(today / 100 % 100, 12u);
}

}  // namespace
}  // namespace lading
