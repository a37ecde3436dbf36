#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/replacement/rename_list.h"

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
      // Windows keeps names without regard to case, and so does the profile file
      {"[Rename]\r\nXYZ=c:\\a\\b.dll\r\n", "C:\\A\\B.DLL", true, "[Rename]\r\nNUL=c:\\a\\b.dll\r\n"},
      {"[Rename]\r\nNUL=C:\\A\\B.DLL\r\n", "C:\\A\\B.DLL", false, "[Rename]\r\nNUL=C:\\A\\B.DLL\r\n"},
      {"xyz=C:\\A\\B.DL", "C:\\A\\B.DLL", false, "xyz=C:\\A\\B.DL"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('#');  // not part of the text: must not be matched or touched
    EXPECT_EQ(MarkDeletionInRenameList(bytes.data(), static_cast<u32>(text.size()), c.path), c.found)
        << c.text;
    EXPECT_EQ(std::string(bytes.data(), text.size()), c.expected);
    EXPECT_EQ(bytes.back(), '#');
  }
}

}  // namespace
}  // namespace lading
