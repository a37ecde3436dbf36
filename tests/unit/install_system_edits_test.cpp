// The INI, registry and file-modification lists: records read only from inside their list,
// whatever the list's damage; file modifications applied to real files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/install_state.h"
#include "file_test_support.h"
#include "formats/package_format.h"
#include "install/integration/edit_records.h"
#include "install/integration/system_edits.h"
#include "temp_folder.h"
#include "writer/chunks.h"
#include "writer/system_edits.h"

namespace lading {
namespace {

using writer::FileEditRecord;
using writer::IniEntryRecord;
using writer::RegistryEntryRecord;

// The first record's IniOnlyIfAbsent reads back as flags 1, and its #InstallDir# stays as written.
// The second record's empty section must read back as empty.
std::vector<IniEntryRecord> TwoIniEntries() {
  return {{IniOnlyIfAbsent, "#InstallDir#\\a.ini", "Main", "Colour", "blue"},
          {0, "b.ini", "", "Empty section", "x"}};
}

// kRootLocalMachine and RegistryNumber both read back as 2, and RegistryDelete as 4. Root 9 is
// handed on as stored, and an empty name and data come back empty.
std::vector<RegistryEntryRecord> TwoRegistryEntries() {
  return {{kRootLocalMachine, RegistryNumber, "Software\\Demo", "Count", "42"},
          {9, RegistryDelete, "Software\\Old", "", ""}};
}

// kSearchPattern as the offset reads back as 4294967295. The first pattern holds a zero byte, so
// its length must come from the record and not from a terminator. FileEditAppend with
// FileEditLineBreak reads back as 24.
std::vector<FileEditRecord> TwoFileEdits() {
  return {{kSearchPattern, 0, "c.txt", "new", {'k', 0, '='}},
          {7, FileEditAppend | FileEditLineBreak, "d.txt", "tail", {}}};
}

// Every record a walk over `list` (exactly as long as the vector, so that AddressSanitizer sees
// a read past it) gives, each as the text of its fields.
template <typename Record, typename Show>
std::vector<std::string> Walk(const std::vector<u8>& list, bool (*next)(EditWalk*, Record*), Show show) {
  std::vector<std::string> seen;
  // The walk is given the list's size along with its bytes, which is what lets it stop at the end
  // of a damaged list.
  EditWalk walk = WalkEdits(list.data(), static_cast<u32>(list.size()));
  Record record;
  while (next(&walk, &record)) seen.push_back(show(record));
  return seen;
}

std::string ShowIni(const IniEntry& e) {
  return std::to_string(e.flags) + "|" + e.file + "|" + e.section + "|" + e.key + "|" + e.value;
}
std::string ShowRegistry(const RegistryEntry& e) {
  return std::to_string(e.root) + "|" + std::to_string(e.flags) + "|" + e.key + "|" + e.name + "|" + e.data;
}
// The pattern is copied by its stored length so that a zero byte inside it is kept.
std::string ShowFileEdit(const FileEdit& e) {
  return std::to_string(e.offset) + "|" + std::to_string(e.flags) + "|" + e.file + "|" + e.text + "|" +
         std::string(reinterpret_cast<const char*>(e.pattern), e.patternLength);
}

// One list kind: its bytes as the writer encodes them, a walk bound to that kind's Next function,
// and the text each record should give.
struct ListShape {
  const char* name;
  std::vector<u8> list;
  std::vector<std::string> (*walk)(const std::vector<u8>&);
  std::vector<std::string> expected;
};

std::vector<ListShape> ListShapes() {
  return {
      {"INI", writer::EncodeIniEntries(TwoIniEntries()),
       [](const std::vector<u8>& l) { return Walk<IniEntry>(l, NextIniEntry, ShowIni); },
       {"1|#InstallDir#\\a.ini|Main|Colour|blue", "0|b.ini||Empty section|x"}},
      {"registry", writer::EncodeRegistryEntries(TwoRegistryEntries()),
       [](const std::vector<u8>& l) { return Walk<RegistryEntry>(l, NextRegistryEntry, ShowRegistry); },
       {"2|2|Software\\Demo|Count|42", "9|4|Software\\Old||"}},
      {"file edits", writer::EncodeFileEdits(TwoFileEdits()),
       [](const std::vector<u8>& l) { return Walk<FileEdit>(l, NextFileEdit, ShowFileEdit); },
       {"4294967295|0|c.txt|new|" + std::string("k\0=", 3), "7|24|d.txt|tail|"}},
  };
}

TEST(EditRecords, WellFormedListsGiveEveryRecordAsWritten) {
  for (const ListShape& shape : ListShapes())
    EXPECT_EQ(shape.walk(shape.list), shape.expected) << shape.name;
}

// A list cut anywhere gives the records that lie wholly before the cut and nothing else: a
// string without its terminator or a pattern past the end stops the walk.
TEST(EditRecords, ACutListGivesOnlyTheRecordsBeforeTheCut) {
  // A copy with the count (the first two bytes) set to 1 gives exactly one record once that record
  // is whole. The shortest cut that does so, firstEnd, is where the first record ends. Cuts start
  // at 2 because the count itself takes two bytes.
  for (const ListShape& shape : ListShapes()) {
    std::vector<u8> firstOnly = shape.list;
    WriteU16(firstOnly.data(), 1);
    size_t firstEnd = 0;
    for (size_t cut = 2; cut <= shape.list.size() && !firstEnd; ++cut)
      if (shape.walk(std::vector<u8>(firstOnly.begin(), firstOnly.begin() + cut)).size() == 1) firstEnd = cut;
    ASSERT_GT(firstEnd, 2u) << shape.name;
    for (size_t cut = 0; cut <= shape.list.size(); ++cut) {
      std::vector<u8> cutList(shape.list.begin(), shape.list.begin() + cut);
      // The second record runs to the list's end, so only the whole list gives two records. A cut
      // at or after firstEnd gives one, and anything shorter gives none.
      size_t whole = cut == shape.list.size() ? 2 : cut >= firstEnd ? 1 : 0;
      std::vector<std::string> expected(shape.expected.begin(), shape.expected.begin() + whole);
      EXPECT_EQ(shape.walk(cutList), expected) << shape.name << " cut at " << cut;
    }
  }
}

// The count limits the walk, but a count above the records present still stops at the list's end:
// 3 and 0xFFFF each give the two records there.
TEST(EditRecords, TheCountDecidesHowManyRecordsAreRead) {
  struct Case {
    u16 count;
    size_t expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {0xFFFF, 2}};
  for (const ListShape& shape : ListShapes()) {
    for (const Case& c : cases) {
      std::vector<u8> list = shape.list;
      WriteU16(list.data(), c.count);
      EXPECT_EQ(shape.walk(list).size(), c.expected) << shape.name << " count " << c.count;
    }
  }
}

// A null list of size 0 gives no record, and neither does one byte, which is too short for the
// two-byte count.
TEST(EditRecords, AnAbsentOrTooShortListIsEmpty) {
  EditWalk none = WalkEdits(nullptr, 0);
  IniEntry entry;
  EXPECT_FALSE(NextIniEntry(&none, &entry));
  std::vector<u8> one = {5};
  EXPECT_TRUE(Walk<IniEntry>(one, NextIniEntry, ShowIni).empty());
}

TEST(EditRecords, UnscrambleUndoesTheWritersScramblingWithEachListsKey) {
  std::vector<u8> plain(600);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<u8>(i * 7);
  for (u8 key : {kIniEntriesKey, kRegistryEntriesKey, kFileEditsKey}) {
    std::vector<u8> stored = writer::Scramble(plain, key);
    // Scrambling must change the bytes, or the round trip would pass even if nothing was
    // scrambled.
    EXPECT_NE(stored, plain);
    Unscramble(stored.data(), static_cast<u32>(stored.size()), key);
    EXPECT_EQ(stored, plain) << "key " << int(key);
  }
  // Byte i counts from the start of the whole list: byte 0 of the INI list is XOR 64.
  std::vector<u8> zeros(3, 0);
  Unscramble(zeros.data(), 3, kIniEntriesKey);
  // Unscrambling zeros leaves the mask itself, so 64, 65 and 66 show it rising by one over these
  // first three bytes.
  EXPECT_EQ(zeros, (std::vector<u8>{64, 65, 66}));
}

// The rows show several rules. Whitespace before an optional sign is skipped, and digits are read
// up to the first other character. A space after the sign gives 0, and 4294967296 gives 0 as a
// u32. -17 comes back as its u32 bit pattern.
TEST(EditRecords, NumbersAreReadAsAtolReadsThem) {
  struct Case {
    const char* text;
    u32 expected;
  } cases[] = {
      {"42", 42},           {"  \t-17", static_cast<u32>(-17)}, {"+8x9", 8},
      {"", 0},              {"abc", 0},                         {"20061231", 20061231},
      {"4294967295", 0xFFFFFFFF}, {"4294967296", 0},            {"- 5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberOfText(c.text), c.expected) << '"' << c.text << '"';
}

// File modifications on real files, through the current language's scrambled list.
class FileEdits : public ::testing::Test {
 protected:
  // The whole gState is saved for TearDown. workPath points at the fixture's own buffer, and
  // language 0 is given no file table.
  void SetUp() override {
    saved_ = gState;
    folder_ = lading_test::MakeTempFolder("edits");
    gState.workPath = workPath_;
    gState.currentLanguage = 0;
    gState.fileTables[0] = nullptr;
    gState.fileTableSizes[0] = 0;
  }
  void TearDown() override { gState = saved_; }

  void Apply(std::vector<u8> plain) {
    // The scrambled list is kept in the member stored_ because gState is left pointing into it
    // while ApplyFileEdits reads it.
    stored_ = writer::Scramble(plain, kFileEditsKey);
    gState.fileEdits[0] = stored_.data();
    gState.fileEditSizes[0] = static_cast<u32>(stored_.size());
    ApplyFileEdits();
    // The loaded list is left as it was read, so a second call reads it again.
    EXPECT_EQ(stored_, writer::Scramble(plain, kFileEditsKey));
  }
  std::string Path(const char* name) const { return folder_ + name; }

  std::string folder_;
  std::vector<u8> stored_;
  char workPath_[520];

 private:
  InstallState saved_;
};

// In offset mode the text overwrites at the offset and grows the file past its end. A search
// writes just after the first match and appends when the match ends the file; no match, a pattern
// longer than the file or an empty pattern writes nothing. Append adds CRLF first unless the file
// already ends in CRLF or LF CR, or has one byte. Only append creates a missing file, and empty
// text changes or creates nothing.
TEST_F(FileEdits, EachModeWritesAtItsPlace) {
  const u8 append = FileEditAppend, appendLine = FileEditAppend | FileEditLineBreak;
  struct Case {
    const char* what;
    const char* before;  // null: no file
    u32 offset;
    u8 flags;
    const char* pattern;
    const char* text;
    const char* after;  // null: no file
  } cases[] = {
      {"offset overwrites", "hello world", 6, 0, "", "WORLD", "hello WORLD"},
      {"offset past the text grows the file", "ab", 2, 0, "", "cd", "abcd"},
      {"search overwrites what follows the pattern", "a=1;key=old;", kSearchPattern, 0, "key=", "new",
       "a=1;key=new;"},
      {"search takes the first match", "x=1 x=2", kSearchPattern, 0, "x=", "9", "x=9 x=2"},
      {"search at the very end appends", "end:", kSearchPattern, 0, "end:", "more", "end:more"},
      {"no match writes nothing", "abc", kSearchPattern, 0, "zz", "new", "abc"},
      {"a pattern longer than the file writes nothing", "ab", kSearchPattern, 0, "abc", "new", "ab"},
      {"an empty pattern writes nothing", "abc", kSearchPattern, 0, "", "new", "abc"},
      {"append", "abc", 0, append, "", "def", "abcdef"},
      {"append after a line break", "abc", 0, appendLine, "", "def", "abc\r\ndef"},
      {"a line break is kept", "ab\r\n", 0, appendLine, "", "def", "ab\r\ndef"},
      {"so is the reversed pair", "ab\n\r", 0, appendLine, "", "def", "ab\n\rdef"},
      {"a lone LF is no line end here", "ab\n", 0, appendLine, "", "def", "ab\n\r\ndef"},
      {"a one-byte file gets no line break", "a", 0, appendLine, "", "def", "adef"},
      {"append creates a missing file", nullptr, 0, appendLine, "", "def", "def"},
      {"offset mode does not create a file", nullptr, 0, 0, "", "def", nullptr},
      {"an empty text changes nothing", "abc", 0, appendLine, "", "", "abc"},
      {"an empty text creates no file", nullptr, 0, appendLine, "", "", nullptr},
  };
  // Each row gets its own file (f0.txt, f1.txt and so on), so no row sees another's result.
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "f" + std::to_string(n++) + ".txt";
    if (c.before) lading_test::WriteText(Path(name.c_str()), c.before);
    FileEditRecord edit{c.offset, c.flags, Path(name.c_str()), c.text,
                        std::vector<u8>(c.pattern, c.pattern + strlen(c.pattern))};
    Apply(writer::EncodeFileEdits({edit}));
    if (c.after)
      EXPECT_EQ(lading_test::FileContents(Path(name.c_str())), c.after) << c.what;
    else
      EXPECT_FALSE(lading_test::PathExists(Path(name.c_str()))) << c.what;
  }
}

// The search reads the file in halves of 16384 bytes; a pattern is found wherever it lies
// against those halves.
TEST_F(FileEdits, SearchFindsAPatternAcrossEveryBufferBoundary) {
  const std::string pattern = "NEEDLE";
  // 16381 and 32765 put the six-byte pattern across the first and second boundaries, and 16384
  // starts it exactly on one. 40000 - 6 ends it at the file's end, and 49149 crosses the third
  // boundary in the 60000-byte file.
  for (size_t at : {size_t(0), size_t(16381), size_t(16384), size_t(32765), size_t(40000 - 6), size_t(49149)}) {
    std::string content(at < 40000 ? 40000 : 60000, '.');
    content.replace(at, pattern.size(), pattern);
    std::string path = Path(("big" + std::to_string(at)).c_str());
    lading_test::WriteText(path, content);
    Apply(writer::EncodeFileEdits({{kSearchPattern, 0, path, "!", std::vector<u8>(pattern.begin(), pattern.end())}}));
    std::string after = lading_test::FileContents(path);
    std::string expected = content;
    // When the pattern ends the file, the text is appended; elsewhere the byte after the pattern
    // is overwritten.
    if (at + pattern.size() == expected.size()) expected += "!";
    else expected[at + pattern.size()] = '!';
    // Compared whole but not printed: the file is 40000 bytes.
    EXPECT_TRUE(after == expected) << "pattern at " << at << ", '!' found at " << after.find('!');
  }
}

// Dropping the last byte leaves the second record's pattern one byte past the list. That record is
// not applied, but the earlier change to one.txt still is.
TEST_F(FileEdits, ADamagedRecordEndsTheListAndWhatCameBeforeStillApplies) {
  lading_test::WriteText(Path("one.txt"), "1");
  lading_test::WriteText(Path("two.txt"), "2");
  std::vector<u8> list = writer::EncodeFileEdits(
      {{0, 0, Path("one.txt"), "A", {}}, {0, 0, Path("two.txt"), "B", {'p', 'q'}}});
  list.pop_back();  // the second record's pattern runs past the list
  Apply(list);
  EXPECT_EQ(lading_test::FileContents(Path("one.txt")), "A");
  EXPECT_EQ(lading_test::FileContents(Path("two.txt")), "2");
}

}  // namespace
}  // namespace lading
