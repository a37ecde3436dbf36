// Uninstall data made to reach beyond the product it records, and a copy of a real
// uninstaller started from another folder: the real uninstaller runs on each, and the
// product's folder, the files and folders around it and the registry keys in reach are then
// exactly as before. (All of it lies where the whole-system snapshots of other tests do not
// look, since those may run at the same time.)
#include <gtest/gtest.h>

#include <algorithm>

#include "uninstaller_fixture.h"

using namespace uninstaller_test;
using lading::writer::EncodeUninstallEndRecord;
using lading::writer::EncodeUninstallKeyNameSection;
using lading::writer::EncodeUninstallSection;
using lading::writer::EncodeUninstallTextsSection;
using lading::writer::EnglishUninstallerTexts;

namespace {

constexpr DWORD kExitDamaged = 2;
constexpr DWORD kExitNotRegisteredHere = 3;

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Counted(const std::string& s) {
  Bytes b(2 + s.size());
  b[0] = static_cast<uint8_t>(s.size());
  b[1] = static_cast<uint8_t>(s.size() >> 8);
  std::copy(s.begin(), s.end(), b.begin() + 2);
  return b;
}

struct RawFile {
  std::string folder, name;
};

// Sections built byte by byte: the writer refuses these records, as it should.
Bytes FilesSection(const std::vector<RawFile>& files) {
  Bytes data = {static_cast<uint8_t>(files.size()), 0, 0, 0};
  for (const RawFile& f : files) {
    data = Join(Join(data, Counted(f.folder)), Counted(f.name));
    data.push_back(0);
  }
  return EncodeUninstallSection(lading::kFilesSection, data);
}

Bytes ShortcutSection(const std::string& folder, const std::string& name) {
  Bytes data = Join(Join({1, 0, 0, 0, 0}, Counted(folder)), Counted(name));
  return EncodeUninstallSection(lading::kShortcutsSection, data);
}

Bytes KeySection(uint8_t root, const std::string& key) {
  return EncodeUninstallSection(lading::kRegistryKeysSection, Join({root, 0, 0, 0}, Counted(key)));
}

// A product with other people's files around it: beside its folder, in a folder next to it,
// and a downloads folder; and another program's first-level registry key.
class CraftedLog : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TempFolder() + "LadingUT Crafted " + Tag();
    product_ = kScratchProductPrefix + std::string("Crafted ") + Tag();
    uninstaller_ = root_ + "\\App\\uninst.exe";
    topKey_ = kScratchTopKey;
    installation_.uninstaller = uninstaller_;
    installation_.groups.resize(1);
    installation_.groups[0].files = {{".", "uninst.exe", 0}, {".", "a.txt", 0}};
    installation_.groups[0].language.uninstallKeyName = product_;
    installation_.groups[0].language.texts = EnglishUninstallerTexts(product_);
    Install(installation_);
    CreateFolderPath(root_ + "\\Victim\\empty");
    CreateFolderPath(root_ + "\\Downloads");
    WriteFileBytes(root_ + "\\keep.txt", "not the product's");
    WriteFileBytes(root_ + "\\Victim\\keep.txt", "not the product's");
    WriteFileBytes(root_ + "\\Downloads\\a.txt", "not the product's");
    SetString(HKEY_CURRENT_USER, topKey_, "Owner", "not the product");
  }
  void TearDown() override {
    for (const char* f : {"\\App\\uninst.exe", "\\App\\a.txt", "\\keep.txt", "\\Victim\\keep.txt",
                          "\\Downloads\\a.txt", "\\Downloads\\uninst.exe"})
      DeleteFileA((root_ + f).c_str());
    for (const char* d : {"\\App", "\\Victim\\empty", "\\Victim", "\\Downloads", ""})
      RemoveDirectoryA((root_ + d).c_str());
    DeleteTree(HKEY_CURRENT_USER, topKey_);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey + product_);
  }
  // The product's group around `crafted` sections, as the setup lays a group out.
  Bytes Log(const Bytes& files, const Bytes& crafted) const {
    Bytes group = Join(files, crafted);
    group = Join(group, EncodeUninstallTextsSection(EnglishUninstallerTexts(product_)));
    group = Join(group, EncodeUninstallKeyNameSection(product_));
    return Join(group, EncodeUninstallEndRecord());
  }
  Bytes ProductFiles() const { return FilesSection({{".", "uninst.exe"}, {".", "a.txt"}}); }
  std::set<std::string> State() const {
    return SnapshotOf(root_, {{HKEY_CURRENT_USER, topKey_}, {HKEY_LOCAL_MACHINE, kUninstallKey + product_}});
  }

  Installation installation_;
  std::string root_, product_, uninstaller_, topKey_;
};

TEST_F(CraftedLog, RecordsReachingBeyondTheProductRemoveNothing) {
  struct Case { const char* what; Bytes log; };
  const Case cases[] = {
      {"a relative folder climbing out", Log(FilesSection({{".", "a.txt"}, {".\\..", "keep.txt"}}), {})},
      {"an absolute folder climbing out",
       Log(FilesSection({{".", "a.txt"}, {root_ + "\\App\\..\\Victim", "keep.txt"}}), {})},
      {"\"..\" as a name", Log(FilesSection({{".", "a.txt"}, {root_ + "\\Victim\\empty\\x", ".."}}), {})},
      {"a shortcut record naming another file", Log(ProductFiles(), ShortcutSection(root_ + "\\Victim", "keep.txt"))},
      {"a key of one level", Log(ProductFiles(), KeySection(1, topKey_))},
  };
  for (const Case& c : cases) {
    WriteUninstaller(uninstaller_, c.log);
    const std::set<std::string> before = State();
    EXPECT_EQ(RunUninstaller(uninstaller_, "/Q"), kExitDamaged) << c.what;
    EXPECT_EQ(Difference(before, State()), "") << c.what;
  }
}

// A copy of the product's uninstaller resolves "." against the folder it was started from.
TEST_F(CraftedLog, ACopyStartedElsewhereRemovesNothing) {
  const std::string copy = root_ + "\\Downloads\\uninst.exe";
  struct Case { const char* what; Bytes log; };
  const Case cases[] = {
      {"the Uninstall entry names the real uninstaller", Log(ProductFiles(), {})},
      {"no Uninstall entry says where the product lies",
       Join(Join(ProductFiles(), EncodeUninstallTextsSection(EnglishUninstallerTexts(product_))),
            EncodeUninstallEndRecord())},
  };
  for (const Case& c : cases) {
    WriteUninstaller(copy, c.log);
    const std::set<std::string> before = State();
    EXPECT_EQ(RunUninstaller(copy, "/Q"), kExitNotRegisteredHere) << c.what;
    EXPECT_EQ(Difference(before, State()), "") << c.what;
  }
  EXPECT_TRUE(FileExists(root_ + "\\Downloads\\a.txt"));
}

TEST_F(CraftedLog, WithoutAnUninstallEntryTheUserIsAskedNamingTheFolder) {
  const std::string copy = root_ + "\\Downloads\\uninst.exe";
  WriteUninstaller(copy, Join(Join(ProductFiles(), EncodeUninstallTextsSection(EnglishUninstallerTexts(product_))),
                              EncodeUninstallEndRecord()));
  const std::set<std::string> before = State();
  HANDLE process = Start("\"" + copy + "\"");
  const std::string question = AnswerMessageBox(EnglishUninstallerTexts(product_).caption, IDNO);
  EXPECT_NE(question.find(root_ + "\\Downloads\\"), std::string::npos) << question;
  EXPECT_EQ(Wait(process), 1u);
  EXPECT_EQ(Difference(before, State()), "");
}

}  // namespace
