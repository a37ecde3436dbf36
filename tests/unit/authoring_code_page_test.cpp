// Texts of a project (UTF-8) in the ANSI code pages the engine reads, and back.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

namespace lading::authoring {
namespace {

// Each accepted case is converted to the code page and back again, so passing proves the mapping
// is exact in both directions. A null expectation requires Utf8ToCodePage to return no value, as
// for Cyrillic in 1252 or a Kanji in 1251.
TEST(CodePage, ConvertsWhatTheCodePageHoldsAndRefusesTheRest) {
  struct Case { const char* utf8; uint32_t codePage; const char* ansi; };  // null: refused
  const Case cases[] = {
      {"setup.exe", 1252, "setup.exe"},
      {"Caf\xC3\xA9 \xE2\x82\xAC", 1252, "Caf\xE9 \x80"},           // é, €
      {"\xD0\x9F\xD1\x80\xD0\xB8", 1251, "\xCF\xF0\xE8"},          // При
      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", 1250, "Za\xBF\xF3\xB3\xE6"},  // Zażółć
      {"\xE6\x97\xA5\xE6\x9C\xAC", 932, "\x93\xFA\x96\x7B"},       // 日本
      {"\xD0\x9F\xD1\x80\xD0\xB8", 1252, nullptr},                 // Cyrillic in Western
      {"\xE6\x97\xA5", 1251, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> ansi = Utf8ToCodePage(c.utf8, c.codePage);
    if (!c.ansi) {
      EXPECT_FALSE(ansi) << c.utf8 << " in " << c.codePage;
      continue;
    }
    ASSERT_TRUE(ansi) << c.utf8 << " in " << c.codePage;
    EXPECT_EQ(*ansi, c.ansi) << c.utf8;
    std::optional<std::string> back = CodePageToUtf8(*ansi, c.codePage);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.utf8);
  }
}

// Each language id must map to the ANSI code page Windows gives it by default, and that code page
// must also pass IsAnsiCodePage. The UTF-8 (65001) and UTF-16 (1200) code pages must fail it.
TEST(CodePage, FollowsTheLanguageIdAsWindowsDoes) {
  struct Case { uint16_t id; uint32_t codePage; };
  const Case cases[] = {
      {0x0409, 1252}, {0x040C, 1252}, {0x0407, 1252}, {0x0415, 1250}, {0x0405, 1250},
      {0x0419, 1251}, {0x0422, 1251}, {0x041A, 1250}, {0x0C1A, 1251}, {0x081A, 1250},
      {0x0408, 1253}, {0x041F, 1254}, {0x040D, 1255}, {0x0401, 1256}, {0x0426, 1257},
      {0x042A, 1258}, {0x041E, 874},  {0x0411, 932},  {0x0804, 936},  {0x0404, 950},
      {0x0412, 949},
  };
  for (const Case& c : cases) {
    // std::hex prints a failing id in the same hex form as the table.
    EXPECT_EQ(DefaultCodePage(c.id), c.codePage) << std::hex << c.id;
    EXPECT_TRUE(IsAnsiCodePage(c.codePage));
  }
  EXPECT_FALSE(IsAnsiCodePage(65001));
  EXPECT_FALSE(IsAnsiCodePage(1200));
}

}  // namespace
}  // namespace lading::authoring
