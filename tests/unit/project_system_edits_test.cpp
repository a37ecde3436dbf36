// [[registry]], [[ini]] and [[file_edits]] in the project file, and the lists read back from a
// package as inspect shows them.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "formats/package_format.h"
#include "project/names.h"
#include "project/project_file.h"
#include "reader/system_edits_reader.h"
#include "writer/system_edits.h"
#include "writer/uninstall_data.h"

namespace lading::authoring {
namespace {

ProjectResult Read(const std::string& tables) {
  return ReadProjectText("[product]\nname = \"X\"\n" + tables, "/tmp/lading.toml");
}

// Five registry tables cover a default root, HKLM with only_if_absent, the largest 32-bit number,
// a quoted text turned into a number by type, and a key deletion. Then come one INI entry and one
// file edit for each way of placing text: after a search text, at an offset, and appended.
TEST(ProjectSystemEdits, EntriesAreReadWithTheirKindsAndOptions) {
  ProjectResult r = Read(
      "[[registry]]\nkey = \"Software\\\\X\"\nname = \"N\"\nvalue = 42\n"
      "[[registry]]\nroot = \"HKLM\"\nkey = \"Software\\\\X\"\nvalue = \"#InstallDir#\"\nonly_if_absent = true\n"
      "[[registry]]\nkey = \"Software\\\\X\"\nname = \"Big\"\nvalue = 4294967295\n"
      "[[registry]]\nkey = \"Software\\\\X\"\nname = \"T\"\nvalue = \"7\"\ntype = \"number\"\n"
      "[[registry]]\nkey = \"Software\\\\Old\"\ndelete = true\n"
      "[[ini]]\nfile = \"x.ini\"\nsection = \"S\"\nkey = \"K\"\nvalue = \"V\"\nonly_if_absent = true\n"
      "[[file_edits]]\nfile = \"a.txt\"\ntext = \"t\"\nafter = \"key=\"\n"
      "[[file_edits]]\nfile = \"a.txt\"\ntext = \"t\"\nat = 12\n"
      "[[file_edits]]\nfile = \"a.txt\"\ntext = \"t\"\nappend = true\nnew_line = true\n");
  ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
  const Project& p = std::get<Project>(r);
  ASSERT_EQ(p.registryEntries.size(), 5u);
  // The expected fields of each registry table, in file order. An entry without root reads as root
  // 1 and root = "HKLM" as 2. Numbers keep their decimal text in data, and a deleting entry
  // carries neither name nor data.
  struct Expected {
    uint32_t root;
    const char* name;
    const char* data;
    bool number, onlyIfAbsent, remove;
  } expected[] = {
      {1, "N", "42", true, false, false},
      {2, "", "#InstallDir#", false, true, false},
      {1, "Big", "-1", true, false, false},  // the same 32 bits as the engine reads them
      {1, "T", "7", true, false, false},
      {1, "", "", false, false, true},
  };
  // The index i is streamed with each check, so a failure names the table it came from.
  for (size_t i = 0; i < p.registryEntries.size(); ++i) {
    const ProjectRegistryEntry& e = p.registryEntries[i];
    EXPECT_EQ(e.root, expected[i].root) << i;
    EXPECT_EQ(e.name, expected[i].name) << i;
    EXPECT_EQ(e.data, expected[i].data) << i;
    EXPECT_EQ(e.number, expected[i].number) << i;
    EXPECT_EQ(e.onlyIfAbsent, expected[i].onlyIfAbsent) << i;
    EXPECT_EQ(e.remove, expected[i].remove) << i;
  }
  ASSERT_EQ(p.iniEntries.size(), 1u);
  EXPECT_TRUE(p.iniEntries[0].onlyIfAbsent);
  EXPECT_EQ(p.iniEntries[0].line, 24);
  ASSERT_EQ(p.fileEdits.size(), 3u);
  // Each file edit keeps only the placing it was given: the search text, the offset 12, or append
  // together with new_line.
  EXPECT_EQ(p.fileEdits[0].after, "key=");
  EXPECT_EQ(p.fileEdits[1].offset, 12u);
  EXPECT_TRUE(p.fileEdits[2].append && p.fileEdits[2].newLine);
}

TEST(ProjectSystemEdits, ErrorsNameTheLineAndTheKey) {
  struct Case {
    const char* tables;
    int line;
    const char* key;
    const char* message;
  } cases[] = {
      {"[[registry]]\nname = \"N\"\n", 3, "registry[0].key", "is required"},
      {"[[registry]]\nkey = \"\\\\Software\"\n", 4, "registry[0].key", "must not start or end"},
      {"[[registry]]\nkey = \"A\\\\B\"\nroot = \"HKXX\"\n", 5, "registry[0].root", "HKCR, HKCU"},
      {"[[registry]]\nkey = \"A\\\\B\"\nvalue = 4294967296\n", 5, "registry[0].value", "32 bits"},
      {"[[registry]]\nkey = \"A\\\\B\"\nvalue = 1.5\n", 5, "registry[0].value", "text or a whole number"},
      {"[[registry]]\nkey = \"A\\\\B\"\ntype = \"binary\"\n", 5, "registry[0].type", "\"text\" or \"number\""},
      {"[[registry]]\nkey = \"A\\\\B\"\ndelete = true\nvalue = \"x\"\n", 6, "registry[0].value", "has none"},
      {"[[registry]]\nkey = \"A\\\\B\"\ncolour = 1\n", 5, "registry[0].colour", "unknown key"},
      {"[[ini]]\nfile = \"x.ini\"\nkey = \"K\"\n", 3, "ini[0].section", "is required"},
      {"[ini]\nfile = \"x.ini\"\n", 3, "ini", "[[ini]] tables"},
      {"[[file_edits]]\nfile = \"a\"\ntext = \"t\"\n", 3, "file_edits[0].at", "exactly one of"},
      {"[[file_edits]]\nfile = \"a\"\ntext = \"t\"\nat = 1\nappend = true\n", 3, "file_edits[0].at",
       "exactly one of"},
      {"[[file_edits]]\nfile = \"a\"\ntext = \"t\"\nat = -1\n", 6, "file_edits[0].at", "must lie between"},
      {"[[file_edits]]\nfile = \"a\"\ntext = \"t\"\nat = 0\nnew_line = true\n", 7, "file_edits[0].new_line",
       "needs append"},
      {"[[file_edits]]\nfile = \"a\"\nappend = true\n", 3, "file_edits[0].text", "is required"},
  };
  // Only a fragment of each message is compared, so the wording around it may change without
  // breaking these cases.
  for (const Case& c : cases) {
    ProjectResult r = Read(c.tables);
    ASSERT_TRUE(std::holds_alternative<ProjectError>(r)) << c.tables;
    const ProjectError& e = std::get<ProjectError>(r);
    EXPECT_EQ(e.line, c.line) << c.tables;
    EXPECT_EQ(e.key, c.key) << c.tables;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
  }
}

// A file that runs after installation: its phase and options in the entry's flags, shown by
// inspect; options without a phase, unknown ones and deletion without waiting are refused.
TEST(ProjectRunEntries, PhaseAndOptionsBecomeTheEntrysFlags) {
  const std::string file = "[[files]]\nsource = \"/proc/version\"\n";
  // run names the phase and run_options adds to it; both end up in the flags of the file entry
  // whose table they are in.
  ProjectResult r = Read(file + "run = \"on-request\"\nrun_options = [\"document\", \"ask\"]\n");
  ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
  uint32_t flags = std::get<Project>(r).files.at(0).flags;
  // Only the bits under RunAfterInstallBits are compared, so any other flag the file gets does not
  // matter. The inspect text shows the phase first, then each option in turn.
  EXPECT_EQ(flags & RunAfterInstallBits, static_cast<uint32_t>(RunOnRequest | RunAsDocument | AskBeforeRun));
  EXPECT_NE(DescribeFileFlags(flags, 0).find("run:on-request,run-document,run-ask"), std::string::npos)
      << DescribeFileFlags(flags, 0);
  // These keys follow the same file table. Unlike the error cases above, only the key and the
  // message fragment are checked here, not the line.
  struct Case {
    const char* tables;
    const char* key;
    const char* message;
  } cases[] = {
      {"run = \"later\"\n", "files[0].run", "after-install, finish-page"},
      {"run_options = [\"wait\"]\n", "files[0].run_options", "needs run"},
      {"run = \"setup-end\"\nrun_options = [\"fast\"]\n", "files[0].run_options", "unknown option \"fast\""},
      {"run = \"setup-end\"\nrun_options = [\"delete-after\"]\n", "files[0].run_options", "needs wait"},
  };
  for (const Case& c : cases) {
    ProjectResult bad = Read(file + c.tables);
    ASSERT_TRUE(std::holds_alternative<ProjectError>(bad)) << c.tables;
    EXPECT_EQ(std::get<ProjectError>(bad).key, c.key) << c.tables;
    EXPECT_NE(std::get<ProjectError>(bad).message.find(c.message), std::string::npos) << std::get<ProjectError>(bad).Describe();
  }
}

// What lading writes, inspect reads back field by field; a list cut inside a record says so
// and keeps the records before it.
TEST(SystemEditLists, ReadBackAsWrittenAndACutListIsMarkedDamaged) {
  // Registry records are built as root, flags, key, name and data. The root 7 of the second record
  // must come back exactly as written.
  std::vector<writer::RegistryEntryRecord> registry = {{2, RegistryNumber, "Software\\X", "N", "42"},
                                                       {7, RegistryDelete, "Software\\Y", "", ""}};
  // File edit records are offset, flags, file, text and pattern. The first uses kSearchPattern as
  // its offset with a pattern holding a zero byte, which must survive the round trip. The second
  // appends at offset 5 with an empty pattern.
  std::vector<writer::FileEditRecord> edits = {{kSearchPattern, 0, "a.txt", "new", {'k', 0, '='}},
                                               {5, FileEditAppend, "b.txt", "t", {}}};
  std::vector<writer::IniEntryRecord> ini = {{IniOnlyIfAbsent, "x.ini", "S", "K", "V"}};
  // Records are compared field by field, so a whole record must match.
  auto sameRegistry = [](const writer::RegistryEntryRecord& a, const writer::RegistryEntryRecord& b) {
    return a.root == b.root && a.flags == b.flags && a.key == b.key && a.name == b.name && a.data == b.data;
  };
  auto sameEdit = [](const writer::FileEditRecord& a, const writer::FileEditRecord& b) {
    return a.offset == b.offset && a.flags == b.flags && a.file == b.file && a.text == b.text &&
           a.pattern == b.pattern;
  };
  auto readRegistry = reader::ReadRegistryEntries(writer::EncodeRegistryEntries(registry));
  ASSERT_EQ(readRegistry.records.size(), 2u);
  EXPECT_FALSE(readRegistry.damaged);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(sameRegistry(readRegistry.records[i], registry[i])) << i;
  auto readEdits = reader::ReadFileEdits(writer::EncodeFileEdits(edits));
  ASSERT_EQ(readEdits.records.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(sameEdit(readEdits.records[i], edits[i])) << i;
  auto readIni = reader::ReadIniEntries(writer::EncodeIniEntries(ini));
  ASSERT_EQ(readIni.records.size(), 1u);
  EXPECT_EQ(readIni.records[0].value, "V");

  // Dropping the final byte cuts the second edit short. The reader flags the list as damaged but
  // still returns the first record intact.
  std::vector<uint8_t> cut = writer::EncodeFileEdits(edits);
  cut.pop_back();
  auto damaged = reader::ReadFileEdits(cut);
  EXPECT_TRUE(damaged.damaged);
  ASSERT_EQ(damaged.records.size(), 1u);
  EXPECT_TRUE(sameEdit(damaged.records[0], edits[0]));
}

// Every value written goes at uninstallation, and with it the keys it leaves empty, deepest
// first; Windows' own keys and first-level keys stay.
TEST(UninstallValues, KeysLeftEmptyGoDeepestFirstAndWindowsKeysStay) {
  // AddProductValue takes the root, the key and the value name. Software\Vendor\Product comes up
  // twice, once directly and once as the parent of Deep, yet it must be listed only once.
  writer::UninstallLanguageData data;
  writer::AddProductValue(data, 1, "Software\\Vendor", "A");
  writer::AddProductValue(data, 1, "Software\\Vendor\\Product\\Deep", "B");
  writer::AddProductValue(data, 1, "Software\\Vendor\\Product", "");
  writer::AddProductValue(data, 2, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "App");
  // All four values are kept in the order they were added, including the one with an empty name.
  ASSERT_EQ(data.values.size(), 4u);
  EXPECT_EQ(data.values[3].name, "App");
  std::vector<std::string> keys;
  // Root and key are joined as "root|key" so the whole list compares in one assertion. Software
  // alone and the keys under Microsoft\Windows must not appear in it.
  for (const writer::UninstallRegistryKey& k : data.emptyKeys) keys.push_back(std::to_string(k.root) + "|" + k.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1|Software\\Vendor\\Product\\Deep", "1|Software\\Vendor\\Product",
                                            "1|Software\\Vendor"}));
  // Only that the encoding yields some bytes is checked here.
  EXPECT_FALSE(writer::EncodeUninstallLanguageData(data).empty());
}

}  // namespace
}  // namespace lading::authoring
