#include <gtest/gtest.h>

#include <vector>

#include "install_test_support.h"
#include "package/file_entry.h"

namespace lading_test {
namespace {

using lading::FileTableWalk;

// The names the walk yields, in order.
std::vector<std::string> WalkedNames(FileTableWalk walk) {
  std::vector<std::string> names;
  while (const u8* entry = lading::NextFileEntry(&walk))
    names.push_back(lading::FileEntryString(entry, lading::NameString));
  return names;
}

using FileTableWalkTest = InstallStateFixture;

// A damaged count or recordSize ends the walk at the last entry that lies inside the table.
TEST_F(FileTableWalkTest, StopsAtTheCountOrAtTheFirstEntryOutsideTheTable) {
  struct Case {
    const char* what;
    u32 count;                 // the table's count as stored
    u32 secondRecordSize;      // 0: as written
    std::vector<std::string> expected;
  };
  const u32 kBelowFixedPart = lading::kFileEntryFixedSize - 1;
  const Case cases[] = {
      {"count and entries agree", 3, 0, {"a.txt", "b.txt", "c.txt"}},
      {"count below the entries", 1, 0, {"a.txt"}},
      {"count of zero", 0, 0, {}},
      {"count past the entries", 9, 0, {"a.txt", "b.txt", "c.txt"}},
      {"recordSize 0", 3, 0xFFFFFFFF, {"a.txt"}},
      {"recordSize below the fixed part", 3, kBelowFixedPart, {"a.txt"}},
      {"recordSize past the table", 3, 100000, {"a.txt"}},
  };
  for (const Case& c : cases) {
    UseTable({{"a.txt"}, {"b.txt"}, {"c.txt"}});
    u8* table = lading::gState.fileTables[0];
    lading::WriteU32(table, c.count);
    if (c.secondRecordSize)
      lading::WriteU32(Entry(1), c.secondRecordSize == 0xFFFFFFFF ? 0 : c.secondRecordSize);
    EXPECT_EQ(WalkedNames(lading::WalkCurrentFileTable()), c.expected) << c.what;
    EXPECT_EQ(WalkedNames(lading::WalkFileTable(0)), c.expected) << c.what;
  }
}

TEST_F(FileTableWalkTest, YieldsNothingWithoutATable) {
  UseTable({{"a.txt"}});
  EXPECT_TRUE(WalkedNames(lading::WalkFileTable(1)).empty()) << "no table for language 1";
  EXPECT_TRUE(WalkedNames(lading::WalkFileTable(lading::kMaxLanguages)).empty());
  lading::gState.fileTableSizes[0] = 3;  // shorter than the count itself
  EXPECT_TRUE(WalkedNames(lading::WalkCurrentFileTable()).empty());
  lading::gState.currentLanguage = -1;
  EXPECT_TRUE(WalkedNames(lading::WalkCurrentFileTable()).empty());
}

// Once the walk has ended it stays ended, even when called again.
TEST_F(FileTableWalkTest, StaysEndedAfterItsLastEntry) {
  UseTable({{"a.txt"}});
  FileTableWalk walk = lading::WalkCurrentFileTable();
  EXPECT_NE(lading::NextFileEntry(&walk), nullptr);
  EXPECT_EQ(lading::NextFileEntry(&walk), nullptr);
  EXPECT_EQ(lading::NextFileEntry(&walk), nullptr);
}

}  // namespace
}  // namespace lading_test
