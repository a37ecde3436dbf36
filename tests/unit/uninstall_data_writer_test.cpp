// The writer of uninstall data: the exact bytes of a section, what a language's chunk holds,
// and refusal of anything the uninstaller would reject as damaged.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/uninstall_data.h"

namespace lading::writer {
namespace {

// Checks the writer's exact bytes for files, shortcuts and key sections and for the end record: a
// 16-bit id, 16-bit flags and a 32-bit length, followed by the data. It also checks that language
// data and groups leave empty sections out, except the files section, and which empty parent keys
// AddProductKey lists. Every input the reader would call damaged must throw std::invalid_argument
// from the encoder and not be written.
TEST(UninstallDataWriter, WritesTheSectionBytes) {
  Bytes files = EncodeUninstallFilesSection({{".\\bin", "a.dll", FileRecordShared | FileRecordSelfRegistered}});
  // Length 19 = 4 (count) + 7 (counted ".\bin") + 7 (counted "a.dll") + 1 (flags). The flags byte
  // 0x05 is Shared | SelfRegistered.
  const Bytes expected = {0x35, 0x12, 0, 0, 19, 0, 0, 0,  // header: id 0x1235, flags 0, length 19
                          1, 0, 0, 0,                     // one record
                          5, 0, '.', '\\', 'b', 'i', 'n', 5, 0, 'a', '.', 'd', 'l', 'l', 0x05};
  EXPECT_EQ(files, expected);

  Bytes shortcut = EncodeUninstallShortcutsSection({{2, "C:\\M", "x.lnk"}});
  // Length 18 = 4 (count) + 1 (depth 2) + 6 (counted "C:\M") + 7 (counted "x.lnk").
  const Bytes expectedShortcut = {0x36, 0x12, 0, 0, 18, 0, 0, 0, 1, 0, 0, 0, 2,
                                  4, 0, 'C', ':', '\\', 'M', 5, 0, 'x', '.', 'l', 'n', 'k'};
  EXPECT_EQ(shortcut, expectedShortcut);

  Bytes key = EncodeUninstallKeysSection(0x1237, {{kRootLocalMachine, "S\\V"}});
  // Length 9 = 4 (root as 32 bits, here 2) + 5 (counted "S\V"), with no record count.
  const Bytes expectedKey = {0x37, 0x12, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 3, 0, 'S', '\\', 'V'};
  EXPECT_EQ(key, expectedKey);

  // Id 0x7F7F, trailer field 2, length 0.
  EXPECT_EQ(EncodeUninstallEndRecord(), (Bytes{0x7F, 0x7F, 2, 0, 0, 0, 0, 0}));
}

TEST(UninstallDataWriter, LanguageDataLeavesEmptySectionsOut) {
  UninstallLanguageData language;
  // With no key name, texts or keys, nothing at all is written.
  EXPECT_TRUE(EncodeUninstallLanguageData(language).empty());
  language.uninstallKeyName = "Product";
  Bytes onlyName = EncodeUninstallLanguageData(language);
  // 8 header bytes + 2 length bytes + 7 bytes of "Product".
  ASSERT_EQ(onlyName.size(), 8u + 2 + 7);
  EXPECT_EQ(onlyName[0], 0x3A);

  UninstallGroup group;
  Bytes bare = EncodeUninstallGroup(group);
  // An empty group still writes a files section of length 4 holding a count of 0.
  EXPECT_EQ(bare, (Bytes{0x35, 0x12, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0})) << "files section always, no shortcuts section";
}

TEST(UninstallDataWriter, ProductKeyListsEmptyParentsBelowTheFirstLevel) {
  UninstallLanguageData language;
  // Five parents are asked for, but only those below the first level are listed, nearest first, so
  // "Software" is left out.
  AddProductKey(language, kRootCurrentUser, "Software\\Vendor\\Suite\\Product", 5);
  ASSERT_EQ(language.keys.size(), 1u);
  EXPECT_EQ(language.keys[0].key, "Software\\Vendor\\Suite\\Product");
  std::vector<std::string> parents;
  for (const UninstallRegistryKey& k : language.emptyKeys) parents.push_back(k.key);
  EXPECT_EQ(parents, (std::vector<std::string>{"Software\\Vendor\\Suite", "Software\\Vendor"}));

  UninstallLanguageData none;
  AddProductKey(none, kRootLocalMachine, "Software\\Vendor", 0);
  EXPECT_TRUE(none.emptyKeys.empty());

  // Windows' own keys and a user's hive stay, however many parents are asked for.
  UninstallLanguageData microsoft;
  // The only parent would be Software\Microsoft, which is never listed.
  AddProductKey(microsoft, kRootLocalMachine, "Software\\Microsoft\\Product", 3);
  EXPECT_TRUE(microsoft.emptyKeys.empty());
  UninstallLanguageData user;
  // Under the users' root, ".DEFAULT\Software" stays, so only the Vendor key is listed.
  AddProductKey(user, kRootUsers, ".DEFAULT\\Software\\Vendor\\Product", 3);
  ASSERT_EQ(user.emptyKeys.size(), 1u);
  EXPECT_EQ(user.emptyKeys[0].key, ".DEFAULT\\Software\\Vendor");
}

TEST(UninstallDataWriter, RefusesWhatTheUninstallerWouldReject) {
  struct Case { const char* what; std::function<void()> write; };
  const Case cases[] = {
      {"relative folder", [] { EncodeUninstallFilesSection({{"bin", "a", 0}}); }},
      {"empty folder", [] { EncodeUninstallFilesSection({{"", "a", 0}}); }},
      {"name with a backslash", [] { EncodeUninstallFilesSection({{".", "a\\b", 0}}); }},
      {"name with a NUL", [] { EncodeUninstallFilesSection({{".", std::string("a\0b", 3), 0}}); }},
      {"path of 260 bytes", [] { EncodeUninstallFilesSection({{"C:\\" + std::string(257, 'x'), "a", 0}}); }},
      {"shortcut in a relative folder", [] { EncodeUninstallShortcutsSection({{0, ".", "a.lnk"}}); }},
      {"shortcut without a name", [] { EncodeUninstallShortcutsSection({{0, "C:\\M", ""}}); }},
      {"empty key", [] { EncodeUninstallKeysSection(0x1237, {{1, ""}}); }},
      {"key with a double backslash", [] { EncodeUninstallKeysSection(0x1238, {{1, "A\\\\B"}}); }},
      {"key section id", [] { EncodeUninstallKeysSection(0x1239, {}); }},
      {"folder climbing out of the uninstaller's", [] { EncodeUninstallFilesSection({{".\\..", "a", 0}}); }},
      {"name \"..\"", [] { EncodeUninstallFilesSection({{"C:\\App\\x", "..", 0}}); }},
      {"shortcut that is no .lnk, .pif or .url", [] { EncodeUninstallShortcutsSection({{0, "C:\\M", "a.exe"}}); }},
      {"key of one level", [] { EncodeUninstallKeysSection(0x1237, {{1, "Software"}}); }},
      {"key of Windows", [] { EncodeUninstallKeysSection(0x1238, {{2, "Software\\Microsoft"}}); }},
      {"Uninstall key name with a final backslash", [] { EncodeUninstallKeyNameSection("Product\\"); }},
      {"text over 65535 bytes", [] { EncodeUninstallTextsSection({std::string(65536, 'x'), "", "", "", ""}); }},
  };
  // Each case must throw exactly std::invalid_argument. Any other exception, or none, fails.
  for (const Case& c : cases) EXPECT_THROW(c.write(), std::invalid_argument) << c.what;
}

}  // namespace
}  // namespace lading::writer
