#include <gtest/gtest.h>

#include "install/checks/disk_space.h"

namespace lading {
namespace {

TEST(DiskSpace, CountsWholeClustersAndOnlyTheGrowthOfReplacedFiles) {
  SpaceTally t;
  StartSpaceTally(&t, 4);
  TallyFile(&t, 10, -1);  // a 10-byte file takes one 4096-byte cluster
  EXPECT_EQ(t.needed, 4096u);
  TallyFile(&t, 9000, 8000);  // 3 clusters replace 2
  EXPECT_EQ(t.needed, 8192u);
  TallyFile(&t, 100, 5000);  // shrinking frees nothing in the count
  EXPECT_EQ(t.needed, 8192u);
  EXPECT_EQ(t.largest, 12288u);
}

TEST(DiskSpace, TheLargestFileCountsTwiceAndEqualityFails) {
  struct Case { u32 files, fileSize; i32 freeKB; bool shortOfSpace; };
  const Case cases[] = {
      {100, 1048576, 100 * 1024, true},      // exactly 100 MB free for 100 x 1 MB
      {100, 1048576, 101 * 1024, true},      // equality with the largest counted twice
      {100, 1048576, 101 * 1024 + 1, false},
      {100, 1048576, kFreeSpaceUnknown, false},
      {100, 1048576, kFreeSpaceHuge, false},
      {0, 0, 0, true},                       // nothing needed, nothing free: 0 >= 0
  };
  for (const Case& c : cases) {
    SpaceTally t;
    StartSpaceTally(&t, 4);
    for (u32 i = 0; i < c.files; ++i) TallyFile(&t, c.fileSize, -1);
    EXPECT_EQ(SpaceIsShort(t, c.freeKB), c.shortOfSpace) << c.files << " " << c.freeKB;
  }
}

TEST(DiskSpace, LargeTotalsDoNotWrap) {
  SpaceTally t;
  StartSpaceTally(&t, 4);
  for (int i = 0; i < 3; ++i) TallyFile(&t, 0xFFFFF000u, -1);  // about 12 GB in all
  EXPECT_FALSE(SpaceIsShort(t, 0x7FFFFFFF));                  // 2 TB free is plenty...
  EXPECT_TRUE(SpaceIsShort(t, 1024 * 1024));                  // ...1 GB is not
}

}  // namespace
}  // namespace lading
