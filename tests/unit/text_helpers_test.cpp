/*
 * Checks the bounded text helpers. CopyText and AppendText never write past the capacity they are
 * given, and they report truncation. FormatDecimal handles the most negative 32-bit value,
 * FormatHex pads to a minimum width, and the no-case comparisons work on whole strings and on
 * prefixes.
 */
#include <gtest/gtest.h>
#include <string.h>

#include "platform/text.h"

namespace lading {
namespace {

TEST(CopyText, StoresAtMostCapacityMinusOneAndTerminates) {
  struct Case { const char* source; u32 capacity; const char* expected; u32 length; };
  const Case cases[] = {
      {"abc", 10, "abc", 3},
      {"abcdef", 4, "abc", 3},
      {"abc", 1, "", 0},
      {"", 5, "", 0},
  };
  for (const Case& c : cases) {
    char buffer[16];
    // The 'x' fill makes any write at or past the capacity visible. Capacity is at most 10 here,
    // so buffer[capacity] stays inside the 16 bytes.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CopyText(buffer, c.source, c.capacity), c.length) << c.source;
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.capacity], 'x') << "wrote past the capacity";
  }
}

TEST(AppendText, ReportsWhenTheTextWasCut) {
  char buffer[8] = "abc";
  EXPECT_TRUE(AppendText(buffer, "de", sizeof buffer));
  EXPECT_STREQ(buffer, "abcde");
  // Five of the seven usable bytes are taken, so only "fg" fits before the terminator, and false
  // reports the cut.
  EXPECT_FALSE(AppendText(buffer, "fghij", sizeof buffer));
  EXPECT_STREQ(buffer, "abcdefg");
}

TEST(Formatting, DecimalAndHex) {
  char buffer[16];
  FormatDecimal(buffer, -2147483647 - 1, sizeof buffer);
  EXPECT_STREQ(buffer, "-2147483648");
  FormatDecimal(buffer, 0, sizeof buffer);
  EXPECT_STREQ(buffer, "0");
  FormatHex(buffer, 0x1A, 4, sizeof buffer);
  EXPECT_STREQ(buffer, "001A");
  FormatHex(buffer, 0x11FD3, 4, sizeof buffer);
  EXPECT_STREQ(buffer, "11FD3");
}

TEST(CaseInsensitive, ComparesAsciiLettersOnly) {
  EXPECT_TRUE(EqualNoCase("#Parent#", "#parent#"));
  EXPECT_FALSE(EqualNoCase("#parent", "#parent#"));
  EXPECT_TRUE(StartsWithNoCase("/DEL", "/del"));
  EXPECT_FALSE(StartsWithNoCase("/D", "/del"));
}

}  // namespace
}  // namespace lading
