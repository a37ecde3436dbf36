/*
 * Checks two progress helpers. EntryEndPercent gives the percentage reached when entry i of n
 * finishes. ShortenPath shortens a path in place towards a length limit, keeping its head and file
 * name around "...", and stays within the buffer size.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "install/extraction/progress.h"
#include "messages/progress_display.h"

namespace lading {
namespace {

TEST(EntryEndPercent, EachEntryEndsItsShare) {
  // Results round down: one third is 33, two thirds 66, and the last entry reaches 100.
  EXPECT_EQ(EntryEndPercent(0, 3), 33u);
  EXPECT_EQ(EntryEndPercent(1, 3), 66u);
  EXPECT_EQ(EntryEndPercent(2, 3), 100u);
  EXPECT_EQ(EntryEndPercent(0, 1), 100u);
  // Large tables must not overflow the product.
  EXPECT_EQ(EntryEndPercent(99999999, 100000000), 100u);
}

TEST(ShortenPath, KeepsTheHeadAndTheFileName) {
  struct Case { const char* path; const char* expected; };
  // Paths within 30 characters stay whole. So do longer paths with no folder between head and file
  // name to drop.
  const Case cases[] = {
      {"C:\\Program Files\\Vendor\\App\\Sub\\file.dll", "C:\\Program Files\\...\\file.dll"},
      {"C:\\short\\file.dll", "C:\\short\\file.dll"},                 // within the limit
      {"C:\\abcdefg\\hijklmn\\opqrstu.txt", "C:\\abcdefg\\hijklmn\\opqrstu.txt"},  // exactly 30
      {"C:\\abcdefghijklmnopqrstuvwxyz0123456789.dll", "C:\\abcdefghijklmnopqrstuvwxyz0123456789.dll"},
      {"averyveryveryveryverylongnamewithoutanyslash.txt", "averyveryveryveryverylongnamewithoutanyslash.txt"},
      {"C:\\a\\averyveryveryveryverylongfilename.txt", "C:\\a\\averyveryveryveryverylongfilename.txt"},
      {"C:\\Windows\\System32\\drivers\\etc\\hosts.sample.txt", "C:\\Windows\\...\\hosts.sample.txt"},
  };
  for (const Case& c : cases) {
    char buffer[260];
    strcpy(buffer, c.path);
    ShortenPath(buffer, 30, sizeof buffer);
    EXPECT_STREQ(buffer, c.expected) << c.path;
  }
}

TEST(ShortenPath, StaysInsideASmallBuffer) {
  char buffer[40];
  // With a limit of 10 only head and name can stay. The result "C:\...\g.txt" is longer than the
  // limit but fits the 40-byte buffer.
  strcpy(buffer, "C:\\aaaa\\bbbb\\cccc\\dddd\\eeee\\ffff\\g.txt");  // 38 characters
  ShortenPath(buffer, 10, sizeof buffer);
  EXPECT_LT(strlen(buffer), sizeof buffer);
  EXPECT_STREQ(buffer, "C:\\...\\g.txt");
}

}  // namespace
}  // namespace lading
