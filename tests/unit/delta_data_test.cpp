// lading's writer of delta commands: every offset it writes reads back as the same offset in
// the shortest form, inserts share their command with short copies, and long copies and
// inserts are split where the forms end.
#include <gtest/gtest.h>

#include <vector>

#include "formats/delta_commands.h"
#include "writer/delta_data.h"

namespace lading::writer {
namespace {

std::vector<DeltaCommand> ReadBack(const Bytes& commands) {
  std::vector<DeltaCommand> read;
  uint32_t at = 0;
  while (at < commands.size()) {
    DeltaCommand c;
    if (!ReadDeltaCommand(commands.data(), static_cast<uint32_t>(commands.size()), &at, &c)) {
      ADD_FAILURE() << "command cut at " << at;
      break;
    }
    read.push_back(c);
  }
  return read;
}

TEST(DeltaCommandWriter, EveryOffsetReadsBackInItsShortestForm) {
  struct Case { int64_t offset; size_t offsetBytes; };
  const uint32_t from = 3000000;  // the base position before the copy
  const Case cases[] = {
      {0, 1}, {31, 1}, {-32, 1}, {32, 2}, {-33, 2}, {16415, 2}, {-16416, 2},
      {16416, 3}, {-16417, 3}, {16416 + 0x0fffff, 3}, {-16416 - 0x200000, 3},
      {16416 + 0x100000, 7},                           // the one 22-bit value taken by the escape
      {16416 + 0x1fffff, 3}, {16416 + 0x200000, 7}, {-16417 - 0x200000, 7}, {-3000000, 7},
  };
  for (const Case& c : cases) {
    DeltaCommandWriter w;
    w.Copy(from - 2, 2);  // sets basePosition to `from`
    size_t before = w.OffsetCost(static_cast<uint32_t>(from + c.offset));
    w.Copy(static_cast<uint32_t>(from + c.offset), 5);
    DeltaContent content = w.Finish();
    std::vector<DeltaCommand> read = ReadBack(content.commands);
    ASSERT_EQ(read.size(), 2u) << c.offset;
    EXPECT_EQ(read[1].offset, c.offset);
    EXPECT_EQ(read[1].copyLength, 5u);
    EXPECT_EQ(before, c.offsetBytes) << c.offset;
    size_t firstBytes = 1 + (from - 2 >= 16416 ? (from - 2 - 16416 < 0x200000 ? 3 : 7) : 2);
    EXPECT_EQ(content.commands.size(), firstBytes + 1 + c.offsetBytes) << c.offset;
  }
}

TEST(DeltaCommandWriter, InsertsAndCopiesAreSplitWhereTheFormsEnd) {
  struct Case {
    const char* what;
    size_t insert;
    uint32_t copy;
    std::vector<std::pair<uint32_t, uint32_t>> expected;  // (insert, copy) per command
  };
  const Case cases[] = {
      {"short insert shares the copy's command", 3, 33, {{3, 33}}},
      {"longer copy takes its own command", 3, 34, {{3, 0}, {0, 34}}},
      {"35 literals: 32 alone, 3 with the copy", 35, 10, {{32, 0}, {3, 10}}},
      {"long copy", 0, 65664, {{0, 65664}}},
      {"longest copy plus one leaves two", 0, 65665, {{0, 65663}, {0, 2}}},
      {"129 is the first long copy", 0, 129, {{0, 129}}},
      {"trailing literals", 40, 0, {{32, 0}, {8, 0}}},
  };
  Bytes literals(100, 'x');
  for (const Case& c : cases) {
    DeltaCommandWriter w;
    w.Insert(literals.data(), c.insert);
    if (c.copy) w.Copy(0, c.copy);
    DeltaContent content = w.Finish();
    EXPECT_EQ(content.literals.size(), c.insert) << c.what;
    std::vector<DeltaCommand> read = ReadBack(content.commands);
    ASSERT_EQ(read.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].insertLength, c.expected[i].first) << c.what << " command " << i;
      EXPECT_EQ(read[i].copyLength, c.expected[i].second) << c.what << " command " << i;
    }
  }
}

}  // namespace
}  // namespace lading::writer
