#include <gtest/gtest.h>

#include <string>

#include "install/rename_list.h"

namespace lading {
namespace {

TEST(MarkDeletionInRenameList, PatchesOnlyThePlaceholderOfThatPath) {
  struct Case { const char* text; const char* path; bool found; const char* expected; };
  const Case cases[] = {
      {"[Rename]\r\nxyz=C:\\TEMP\\_INST1.EXE\r\n", "C:\\TEMP\\_INST1.EXE", true,
       "[Rename]\r\nNUL=C:\\TEMP\\_INST1.EXE\r\n"},
      // an earlier placeholder for another file stays
      {"[Rename]\r\nxyz=C:\\A.EXE\r\nxyz=C:\\B.EXE\r\n", "C:\\B.EXE", true,
       "[Rename]\r\nxyz=C:\\A.EXE\r\nNUL=C:\\B.EXE\r\n"},
      {"[Rename]\r\nxyz=C:\\A.EXE\r\n", "C:\\B.EXE", false, "[Rename]\r\nxyz=C:\\A.EXE\r\n"},
      // the entry at the very end, without a line break
      {"xyz=C:\\A", "C:\\A", true, "NUL=C:\\A"},
      // a text shorter than the entry
      {"xyz=C:", "C:\\A", false, "xyz=C:"},
      {"", "C:\\A", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(MarkDeletionInRenameList(&text[0], static_cast<u32>(text.size()), c.path), c.found)
        << c.text;
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace lading
