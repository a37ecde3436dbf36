// Text lookup by section and index in a language record, and the banner form of page titles.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "messages/text_table.h"

namespace lading {
namespace {

// A language record with the given sections; a section that is not `present` has offset 0.
// `count` is written as given, so it may promise more strings than follow.
struct Section {
  bool present;
  u16 count;
  std::vector<std::string> strings;
};

std::vector<u8> MakeRecord(const std::vector<Section>& sections) {
  std::vector<u8> record(kSectionOffsetsAt + 4 * kTextSections, 0);
  for (size_t i = 0; i < sections.size() && i < kTextSections; ++i) {
    if (!sections[i].present) continue;
    WriteU32(&record[kSectionOffsetsAt + 4 * i], static_cast<u32>(record.size()));
    record.push_back(static_cast<u8>(sections[i].count));
    record.push_back(static_cast<u8>(sections[i].count >> 8));
    for (const std::string& s : sections[i].strings) {
      record.insert(record.end(), s.begin(), s.end());
      record.push_back(0);
    }
  }
  return record;
}

std::vector<Section> SampleSections() {
  std::vector<Section> sections(kTextSections, Section{false, 0, {}});
  sections[0] = {true, 3, {"Welcome", "", "Third"}};
  sections[7] = {true, 2, {"Caption", "Browse"}};
  sections[8] = {true, 0, {}};  // present but empty
  sections[12] = {true, 1, {"Last section"}};
  return sections;
}

TEST(GetTextIn, FindsEveryStringAndGivesEmptyTextForWhatIsMissing) {
  std::vector<u8> record = MakeRecord(SampleSections());
  struct Case { i32 section; i32 index; const char* expected; const char* why; };
  const Case cases[] = {
      {0, 0, "Welcome", "first string"},
      {0, 1, "", "an empty string is a string"},
      {0, 2, "Third", "skips an empty string"},
      {0, 3, "", "index equal to the count"},
      {0, -1, "", "negative index"},
      {7, 1, "Browse", "section in the middle"},
      {12, 0, "Last section", "last section"},
      {1, 0, "", "absent section"},
      {8, 0, "", "count 0, index 0"},
      {8, 5, "", "count 0, any index"},
      {13, 0, "", "section 13"},
      {-1, 0, "", "negative section"},
      {0x7fffffff, 0, "", "huge section"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(GetTextIn(record.data(), static_cast<u32>(record.size()), c.section, c.index),
                 c.expected)
        << c.why;
  }
}

TEST(GetTextIn, MissingTextsAreOneSharedConstant) {
  std::vector<u8> record = MakeRecord(SampleSections());
  u32 size = static_cast<u32>(record.size());
  const char* a = GetTextIn(record.data(), size, 13, 0);
  EXPECT_EQ(a, GetTextIn(record.data(), size, 1, 0));
  EXPECT_EQ(a, GetTextIn(nullptr, 0, 0, 0));
  EXPECT_NE(a, nullptr);
}

// The record is copied into a block of exactly its size, so AddressSanitizer sees a read
// past its end.
const char* LookUpExact(const std::vector<u8>& bytes, i32 section, i32 index,
                        std::vector<u8>* storage) {
  *storage = bytes;
  storage->shrink_to_fit();
  return GetTextIn(storage->data(), static_cast<u32>(storage->size()), section, index);
}

TEST(GetTextIn, NeverReadsPastTheRecord) {
  std::vector<Section> sections(kTextSections, Section{false, 0, {}});
  sections[12] = {true, 3, {"one", "two"}};
  std::vector<u8> full = MakeRecord(sections);
  std::vector<u8> storage;

  // The count promises three strings; only two are there.
  EXPECT_STREQ(LookUpExact(full, 12, 1, &storage), "two");
  EXPECT_STREQ(LookUpExact(full, 12, 2, &storage), "");

  // The last string loses its terminator: the record ends inside it.
  std::vector<u8> cut(full.begin(), full.end() - 1);
  EXPECT_STREQ(LookUpExact(cut, 12, 0, &storage), "one");
  EXPECT_STREQ(LookUpExact(cut, 12, 1, &storage), "");

  // A section offset that points at the last byte leaves no room for the count, and one
  // beyond the record points nowhere.
  std::vector<u8> bad = full;
  WriteU32(&bad[kSectionOffsetsAt + 4 * 12], static_cast<u32>(bad.size() - 1));
  EXPECT_STREQ(LookUpExact(bad, 12, 0, &storage), "");
  WriteU32(&bad[kSectionOffsetsAt + 4 * 12], 0xFFFFFFF0u);
  EXPECT_STREQ(LookUpExact(bad, 12, 0, &storage), "");

  // A record too short to hold the section offsets has no texts at all.
  std::vector<u8> tiny(kSectionOffsetsAt + 4 * kTextSections - 1, 0);
  EXPECT_STREQ(LookUpExact(tiny, 0, 0, &storage), "");
}

TEST(GetText, ReadsTheCurrentLanguageRecord) {
  std::vector<u8> record = MakeRecord(SampleSections());
  u8* savedRecord = gState.currentRecord;
  u32 savedSize = gState.currentRecordSize;
  gState.currentRecord = record.data();
  gState.currentRecordSize = static_cast<u32>(record.size());
  EXPECT_STREQ(GetText(7, 0), "Caption");
  gState.currentRecord = nullptr;
  gState.currentRecordSize = 0;
  EXPECT_STREQ(GetText(7, 0), "") << "no language selected yet";
  gState.currentRecord = savedRecord;
  gState.currentRecordSize = savedSize;
}

TEST(FormatPageTitle, BoldUnlessTheTitleBringsItsOwnMarkup) {
  struct Case { const char* title; u32 capacity; const char* expected; };
  const Case cases[] = {
      {"Welcome", 64, "<b>Welcome</b>"},
      {"<i>Welcome</i>", 64, "<i>Welcome</i>"},
      {"", 64, ""},
      {" <b>", 64, "<b> <b></b>"},  // only a leading "<" counts
      {"Welcome", 12, "<b>Welc</b>"},  // cut, but the bold is still closed
      {"Welcome", 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[64];
    memset(buffer, 'x', sizeof buffer);
    FormatPageTitle(buffer, c.capacity, c.title);
    EXPECT_STREQ(buffer, c.expected) << c.title << " in " << c.capacity;
  }
}

}  // namespace
}  // namespace lading
