#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "core/paths.h"

namespace lading {
namespace {

TEST(PathParts, LastBackslashAndFileName) {
  struct Case { const char* path; int lastAt; const char* fileName; };
  const Case cases[] = {
      {"C:\\Apps\\tool.exe", 7, "tool.exe"},
      {"C:\\Apps\\", 7, ""},
      {"C:\\", 2, ""},
      {"tool.exe", -1, "tool.exe"},
      {"", -1, ""},
      {"\\\\server\\share\\a.txt", 14, "a.txt"},
      {"sub/dir/a.txt", -1, "sub/dir/a.txt"},  // only "\" separates
  };
  for (const Case& c : cases) {
    const char* last = LastBackslash(c.path);
    EXPECT_EQ(last ? static_cast<int>(last - c.path) : -1, c.lastAt) << c.path;
    char writable[260];
    strcpy(writable, c.path);
    char* writableLast = LastBackslash(writable);
    EXPECT_EQ(writableLast ? static_cast<int>(writableLast - writable) : -1, c.lastAt) << c.path;
    EXPECT_STREQ(FileNamePart(c.path), c.fileName) << c.path;
  }
}

TEST(PathParts, CutsAtTheLastBackslash) {
  struct Case {
    const char* path;
    bool cut; const char* withoutName;   // CutAtLastBackslash
    bool folder; const char* folderPart; // CutToFolder
  };
  const Case cases[] = {
      {"C:\\Apps\\tool.exe", true, "C:\\Apps", true, "C:\\Apps\\"},
      {"C:\\Apps\\", true, "C:\\Apps", true, "C:\\Apps\\"},
      {"C:\\tool.exe", true, "C:", true, "C:\\"},
      {"\\tool.exe", true, "", true, "\\"},
      {"tool.exe", false, "tool.exe", false, ""},  // a bare name lies in no named folder
      {"", false, "", false, ""},
  };
  for (const Case& c : cases) {
    char buffer[260];
    strcpy(buffer, c.path);
    EXPECT_EQ(CutAtLastBackslash(buffer), c.cut) << c.path;
    EXPECT_STREQ(buffer, c.withoutName) << c.path;
    strcpy(buffer, c.path);
    EXPECT_EQ(CutToFolder(buffer), c.folder) << c.path;
    EXPECT_STREQ(buffer, c.folderPart) << c.path;
  }
}

TEST(BackslashHelpers, KeepFolderPathsInOneForm) {
  struct Case { const char* path; const char* added; const char* removed; };
  const Case cases[] = {
      {"C:\\Apps", "C:\\Apps\\", "C:\\Apps"},
      {"C:\\Apps\\", "C:\\Apps\\", "C:\\Apps"},
      {"C:\\", "C:\\", "C:\\"},
      {"C:", "C:\\", "C:"},
      {"", "", ""},
      {"ab\\", "ab\\", "ab\\"},  // three characters: kept, like a drive root
  };
  for (const Case& c : cases) {
    char buffer[260];
    strcpy(buffer, c.path);
    AddBackslash(buffer);
    EXPECT_STREQ(buffer, c.added) << c.path;
    strcpy(buffer, c.path);
    RemoveBackslash(buffer);
    EXPECT_STREQ(buffer, c.removed) << c.path;
  }
}

// A path that fills its buffer gets no "\" written at or past the buffer's end, for the full
// 260-byte buffer and for a smaller capacity given by the caller.
TEST(BackslashHelpers, AddStaysInsideTheCapacity) {
  struct Case { u32 capacity; u32 length; u32 expected; };
  const Case cases[] = {
      {260, 259, 259},  // full: nothing added
      {260, 258, 259},  // one byte left for "\" and the terminator
      {16, 15, 15},
      {16, 14, 15},
  };
  for (const Case& c : cases) {
    char buffer[300];
    memset(buffer, 'x', sizeof buffer);
    memset(buffer, 'a', c.length);
    buffer[c.length] = 0;
    AddBackslash(buffer, c.capacity);
    EXPECT_EQ(strlen(buffer), c.expected) << c.capacity << " " << c.length;
    for (u32 i = c.length + 1; i < sizeof buffer; ++i) {
      if (i == c.length + 1 && c.expected > c.length) continue;  // the new terminator
      ASSERT_EQ(buffer[i], 'x') << "wrote byte " << i << " with capacity " << c.capacity;
    }
  }
}

}  // namespace
}  // namespace lading
