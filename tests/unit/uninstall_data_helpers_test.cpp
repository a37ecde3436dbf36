// The uninstaller's decisions that do not need Windows: record paths and folder arithmetic,
// its switches, the self-deletion batch text, the restart-time delete line, the font name
// that names a Fonts value, and the shared-file count.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "install/integration/font_name.h"
#include "record_paths.h"
#include "self_delete_batch.h"
#include "shared_count.h"

namespace lading {
namespace {

// Wraps the string's bytes and length without copying. The CountedText borrows s, so s must
// outlive it.
CountedText Counted(const std::string& s) { return CountedText{s.data(), static_cast<u32>(s.size())}; }

// "." and ".\sub" resolve against the own folder, which ends in a backslash. A full path stands as
// given, and a bare drive such as "C:" means its root. An empty name yields the folder itself,
// without a trailing backslash except at a root. For example, "C:\App\" with ".\bin" and "b.dll"
// gives "C:\App\bin\b.dll".
TEST(UninstallRecordPaths, ResolveAgainstTheOwnFolder) {
  struct Case { const char* own; std::string folder; std::string name; const char* expected; };
  const Case cases[] = {
      {"C:\\App\\", ".", "a.txt", "C:\\App\\a.txt"},
      {"C:\\App\\", ".\\bin", "b.dll", "C:\\App\\bin\\b.dll"},
      {"C:\\App\\", ".\\bin\\x", "", "C:\\App\\bin\\x"},
      {"C:\\App\\", ".", "", "C:\\App"},
      {"C:\\App\\", "D:\\Data", "d.dat", "D:\\Data\\d.dat"},
      {"C:\\App\\", "C:", "boot.ini", "C:\\boot.ini"},
      {"C:\\App\\", "D:", "", "D:\\"},
      {"C:\\", ".", "a.txt", "C:\\a.txt"},
      {"C:\\", ".\\x", "a.txt", "C:\\x\\a.txt"},
  };
  for (const Case& c : cases) {
    char folder[kPathCapacity];
    char path[kPathCapacity];
    ASSERT_TRUE(ResolveRecordFolder(c.own, Counted(c.folder), folder, kPathCapacity)) << c.folder;
    ASSERT_TRUE(JoinRecordPath(folder, Counted(c.name), path, kPathCapacity)) << c.folder;
    EXPECT_STREQ(path, c.expected);
  }
}

// With 16 bytes, "C:\App\bin" (10 chars) fits but "C:\Application\bin" (18) does not. CopyCounted
// needs room for the terminator, so 15 chars fit and 16 do not.
TEST(UninstallRecordPaths, ReportWhatDoesNotFit) {
  char out[16];
  EXPECT_FALSE(ResolveRecordFolder("C:\\Application\\", Counted(".\\bin"), out, sizeof out));
  EXPECT_TRUE(ResolveRecordFolder("C:\\App\\", Counted(".\\bin"), out, sizeof out));
  // out is both the folder read and the path written. Joining "longer.txt" would need 21 chars.
  EXPECT_FALSE(JoinRecordPath(out, Counted("longer.txt"), out, sizeof out));
  EXPECT_FALSE(ResolveRecordFolder("C:\\App\\", Counted("D:\\A long folder"), out, sizeof out));
  EXPECT_FALSE(CopyCounted(out, Counted(std::string(16, 'x')), sizeof out));
  EXPECT_TRUE(CopyCounted(out, Counted(std::string(15, 'x')), sizeof out));
}

TEST(UninstallRecordPaths, RefuseFoldersThatLeaveTheirPlace) {
  char out[kPathCapacity];
  // These are refused: a ".." that climbs out, a trailing backslash, a drive-relative "C:x", and
  // an empty folder.
  for (const char* folder : {".\\..", ".\\a\\..\\..", "C:\\App\\..", ".\\", "C:x", ""})
    EXPECT_FALSE(ResolveRecordFolder("C:\\App\\", Counted(folder), out, sizeof out)) << folder;
}

// CutToParentFolder returns true only when it removed a component. It never cuts a path whose
// parent would be a drive root or a bare UNC share, nor a path without a backslash.
TEST(UninstallRecordPaths, ParentFoldersStopAboveTheRoot) {
  struct Case { const char* path; bool cut; const char* expected; };
  const Case cases[] = {
      {"C:\\A\\B", true, "C:\\A"},
      {"C:\\A", false, "C:\\A"},
      {"C:\\", false, "C:\\"},
      {"\\\\server\\share\\dir\\sub", true, "\\\\server\\share\\dir"},
      {"\\\\server\\share\\dir", false, "\\\\server\\share\\dir"},
      {"nofolder", false, "nofolder"},
  };
  for (const Case& c : cases) {
    char path[kPathCapacity];
    strcpy(path, c.path);
    EXPECT_EQ(CutToParentFolder(path), c.cut) << c.path;
    EXPECT_STREQ(path, c.expected);
  }
}

// The comparison ignores case and matches whole folder names, so "C:\WindowsOld" is not below
// "C:\Windows". A root with its backslash covers its drive, and an empty folder matches nothing.
TEST(UninstallRecordPaths, SameOrBelowComparesWholeFolderNames) {
  struct Case { const char* path; const char* folder; bool expected; };
  const Case cases[] = {
      {"C:\\Windows\\Start Menu", "C:\\Windows", true},
      {"C:\\Windows", "c:\\windows", true},
      {"C:\\WindowsOld", "C:\\Windows", false},
      {"C:\\Windows", "C:\\", true},
      {"C:\\Win", "C:\\Windows", false},
      {"D:\\Windows", "C:\\", false},
      {"C:\\Windows", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameOrBelow(c.path, c.folder), c.expected) << c.path << " / " << c.folder;
}

// The program name is skipped, even a quoted one holding "/Q". Switches are split by blanks or
// tabs. Tokens such as "/QX", "/Quiet", "Q" and "/" set nothing.
TEST(UninstallSwitches, QuietAndFromSetupAfterTheProgramName) {
  struct Case { const char* line; u32 expected; };
  const Case cases[] = {
      {"uninst.exe", 0},
      {"uninst.exe /Q", SwitchQuiet},
      {"uninst.exe /x", SwitchFromSetup},
      {"\"C:\\Program Files\\A /Q\\uninst.exe\"", 0},
      {"\"C:\\Program Files\\A\\uninst.exe\" /q  /X", SwitchQuiet | SwitchFromSetup},
      {"C:\\A\\uninst.exe\t/Q", SwitchQuiet},
      {"uninst.exe /QX /Quiet Q /", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSwitches(c.line), c.expected) << c.line;
}

TEST(SelfDeleteBatch, DeletesTheProgramThenItsFoldersThenItself) {
  const char* folders[] = {"C:\\Program Files\\App", "C:\\Program Files\\Vendor"};
  // With the fifth field true, every path in the text is quoted. The next test sets it false and
  // gets bare paths.
  SelfDeleteBatch batch = {"C:\\Program Files\\App\\uninst.exe", "C:\\TEMP\\_unin1.bat", folders, 2, true,
                          "C:\\WINDOWS\\system32\\PING.EXE"};
  char text[2048];
  u32 length = ComposeSelfDeleteBatch(batch, text, sizeof text);
  // The batch appends one x per failed delete. Once the string reaches kSelfDeleteTries x's, it
  // stops retrying and goes to :gone. PING -n 2 to the loopback address gives a short pause
  // between tries.
  const std::string tries(kSelfDeleteTries, 'x');
  const std::string expected =
      "@echo off\r\n"
      "set lading_tries=\r\n"
      ":again\r\n"
      "del \"C:\\Program Files\\App\\uninst.exe\"\r\n"
      "if not exist \"C:\\Program Files\\App\\uninst.exe\" goto gone\r\n"
      "set lading_tries=%lading_tries%x\r\n"
      "if \"%lading_tries%\"==\"" + tries + "\" goto gone\r\n"
      "\"C:\\WINDOWS\\system32\\PING.EXE\" -n 2 127.0.0.1 >nul\r\n"
      "goto again\r\n"
      ":gone\r\n"
      "rmdir \"C:\\Program Files\\App\"\r\n"
      "rmdir \"C:\\Program Files\\Vendor\"\r\n"
      "del \"C:\\TEMP\\_unin1.bat\"\r\n";
  EXPECT_EQ(std::string(text), expected);
  // The returned length counts the text without its terminator.
  EXPECT_EQ(length, expected.size());
}

TEST(SelfDeleteBatch, ShortPathsUnquotedAndPercentSignsDoubled) {
  SelfDeleteBatch batch = {"C:\\PROGRA~1\\100%\\UNINST.EXE", "C:\\TEMP\\_UNIN2.BAT", nullptr, 0, false,
                          "C:\\WINDOWS\\PING.EXE"};
  char text[2048];
  ASSERT_GT(ComposeSelfDeleteBatch(batch, text, sizeof text), 0u);
  std::string t = text;
  // Percent signs are doubled so that cmd does not expand them.
  EXPECT_NE(t.find("\r\ndel C:\\PROGRA~1\\100%%\\UNINST.EXE\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("if not exist C:\\PROGRA~1\\100%%\\UNINST.EXE goto gone"), std::string::npos);
  EXPECT_NE(t.find("\r\nC:\\WINDOWS\\PING.EXE -n 2 127.0.0.1 >nul\r\n"), std::string::npos) << t;
  // With no folders, no rmdir lines are written.
  EXPECT_EQ(t.find("rmdir"), std::string::npos);
  // 24 is the length of "del C:\TEMP\_UNIN2.BAT\r\n": 4 + 18 + 2.
  EXPECT_EQ(t.substr(t.size() - 24), "del C:\\TEMP\\_UNIN2.BAT\r\n");
}

TEST(SelfDeleteBatch, TooSmallABufferGivesNothing) {
  SelfDeleteBatch batch = {"C:\\A\\u.exe", "C:\\T\\b.bat", nullptr, 0, true, "C:\\W\\ping.exe"};
  char text[2048];
  u32 full = ComposeSelfDeleteBatch(batch, text, sizeof text);
  ASSERT_GT(full, 0u);
  memset(text, '#', sizeof text);
  // A capacity equal to the length leaves no room for the terminator, so the result is 0 and
  // nothing is written at text[full]. One more byte is enough.
  EXPECT_EQ(ComposeSelfDeleteBatch(batch, text, full), 0u) << "no room for the terminator";
  EXPECT_EQ(text[full], '#') << "wrote past the capacity";
  EXPECT_EQ(ComposeSelfDeleteBatch(batch, text, full + 1), full);
}

// A TrueType file holding only what the name lookup reads: the offset table, `tables` table
// records of which the last is "name", and the name table with the given records.
struct NameRecord { uint16_t platform; uint16_t nameId; std::string text; };

// Big-endian layout: a 12-byte offset table with the table count at 4, then 16-byte table records,
// with the name record's table offset at +8 as two 16-bit halves. The name table holds a 6-byte
// header (count, then storage offset 6 + 12n) and 12-byte records. In each record, platform is at
// +0, name id at +6, length at +8 and storage offset at +10. With the default 2 tables, the name
// table starts at 44.
std::vector<uint8_t> FakeFont(const std::vector<NameRecord>& names, uint16_t tables = 2) {
  std::vector<uint8_t> f(12 + 16 * tables, 0);
  auto put16 = [&f](size_t at, uint32_t v) { f[at] = static_cast<uint8_t>(v >> 8); f[at + 1] = static_cast<uint8_t>(v); };
  put16(4, tables);
  size_t nameRecord = 12 + 16 * (tables - 1);
  memcpy(&f[nameRecord], "name", 4);
  uint32_t table = static_cast<uint32_t>(f.size());
  put16(nameRecord + 8, table >> 16);
  put16(nameRecord + 10, table & 0xFFFF);
  f.resize(table + 6 + 12 * names.size());
  put16(table + 2, static_cast<uint32_t>(names.size()));
  put16(table + 4, static_cast<uint32_t>(6 + 12 * names.size()));
  uint32_t stored = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    size_t r = table + 6 + 12 * i;
    put16(r, names[i].platform);
    put16(r + 6, names[i].nameId);
    put16(r + 8, static_cast<uint32_t>(names[i].text.size()));
    put16(r + 10, stored);
    stored += static_cast<uint32_t>(names[i].text.size());
  }
  for (const NameRecord& n : names) f.insert(f.end(), n.text.begin(), n.text.end());
  return f;
}

std::string FontName(const std::vector<uint8_t>& font, u32 capacity = kFontNameCapacity) {
  // One guard byte past the capacity catches any write beyond it.
  std::vector<char> name(capacity + 1, '#');
  ReadTrueTypeFullName(font.data(), static_cast<u32>(font.size()), name.data(), capacity);
  EXPECT_EQ(name[capacity], '#') << "wrote past the capacity";
  return name.data();
}

TEST(TrueTypeFullName, LastMacintoshFullNameWins) {
  // Only platform 1 records with name id 4 count, and a later one replaces an earlier one. A
  // capacity of 4 keeps 3 chars plus the terminator.
  EXPECT_EQ(FontName(FakeFont({{3, 4, "Windows Name"}, {1, 1, "Family"}, {1, 4, "Mac Full"}})), "Mac Full");
  EXPECT_EQ(FontName(FakeFont({{1, 4, "First"}, {1, 4, "Second"}})), "Second");
  EXPECT_EQ(FontName(FakeFont({{3, 4, "Only Windows"}})), "");
  EXPECT_EQ(FontName(FakeFont({{1, 4, "Cut to fit"}}), 4), "Cut");
}

TEST(TrueTypeFullName, DamagedFilesGiveNoName) {
  std::vector<uint8_t> good = FakeFont({{1, 4, "Name"}});
  struct Case { const char* what; size_t cutTo; };
  // With 2 tables, byte 8 is inside the offset table, 30 inside the name record (28..43) and 46
  // inside the name table header (44..49). The last cut falls one byte short of the string.
  const Case cuts[] = {{"offset table cut", 8}, {"table records cut", 30}, {"name table header cut", 46},
                       {"string storage cut", good.size() - 1}};
  for (const Case& c : cuts) {
    std::vector<uint8_t> font(good.begin(), good.begin() + c.cutTo);
    EXPECT_EQ(FontName(font), "") << c.what;
  }
  std::vector<uint8_t> farTable = good;
  // Byte 36 is the most significant byte of the name record's table offset, so the offset becomes
  // at least 0xFF000000.
  farTable[12 + 16 + 8] = 0xFF;  // name table offset far past the file
  EXPECT_EQ(FontName(farTable), "");
  std::vector<uint8_t> noName = FakeFont({{1, 4, "Name"}}, 41);  // "name" is the 41st record
  EXPECT_EQ(FontName(noName), "") << "only 40 table records are looked at";
}

// A count is used only if it was read and is 4 bytes long. A count of 1 or 0 removes the file, a
// larger one is decremented, and anything unread or of another size keeps the file.
TEST(SharedFileCount, OnlyTheLastUserRemovesTheFile) {
  struct Case { bool read; u32 size; u32 count; SharedCountAction expected; };
  const Case cases[] = {
      {true, 4, 2, SharedCountAction::Decrement},
      {true, 4, 0x7FFFFFFF, SharedCountAction::Decrement},
      {true, 4, 1, SharedCountAction::RemoveFile},
      {true, 4, 0, SharedCountAction::RemoveFile},
      {false, 0, 0, SharedCountAction::KeepFile},
      {true, 2, 1, SharedCountAction::KeepFile},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideSharedCount(c.read, c.size, c.count), c.expected) << c.read << " " << c.size << " " << c.count;
}

}  // namespace
}  // namespace lading
