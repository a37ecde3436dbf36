// The INI, registry and file-modification lists of a real setup program, applied by the engine
// at the end of a silent installation and checked through the registry and the files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_package.h"
#include "install_support.h"
#include "temp_folder.h"
#include "uninstaller_fixture.h"
#include "formats/package_format.h"
#include "writer/chunks.h"
#include "writer/system_edits.h"

namespace {

using lading::writer::FileEditRecord;
using lading::writer::IniEntryRecord;
using lading::writer::RegistryEntryRecord;
using lading_test::RegistryValue;
using uninstaller_test::DeleteTree;
using uninstaller_test::KeyExists;
using uninstaller_test::SetDword;
using uninstaller_test::SetString;

std::string Ini(const std::string& file, const char* section, const char* key) {
  char text[256];
  GetPrivateProfileStringA(section, key, "<none>", text, sizeof text, file.c_str());
  return text;
}

// Each test gets a fresh temporary folder and its own registry key, and installs the package that
// it extends with one scrambled list before calling Install.
class SystemEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = lading_test::MakeTempFolder("edits");
    target_ = work_ + "app\\";
    // The process id and a per-test counter keep the key apart from other runs and from earlier
    // tests in this run.
    key_ = "Software\\Lading Edits " + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter_);
    package_.product = "Lading Edits Test";
    // The folder has no trailing backslash; #InstallDir# expands to this form, as the expected
    // values "in " + folder and folder + "\\data" show.
    package_.folder = target_.substr(0, target_.size() - 1);
    package_.uninstaller = false;
    // settings.ini gives the INI test one set key and one empty key; notes.txt gives the file-edit
    // test the text it searches.
    package_.files = {{"settings.ini", "[Main]\r\nColour=red\r\nEmpty=\r\n"}, {"notes.txt", "version=0.0;"}};
  }
  void TearDown() override {
    // Root 2 entries land under HKEY_LOCAL_MACHINE, so both roots are cleaned.
    DeleteTree(HKEY_CURRENT_USER, key_);
    DeleteTree(HKEY_LOCAL_MACHINE, key_);
  }
  // The list is stored scrambled with its own key, as the engine expects it; it has to be added
  // before Install writes the setup program.
  void AddList(uint16_t id, const std::vector<uint8_t>& plain, uint8_t scrambleKey) {
    package_.languageChunks.emplace_back(id, lading::writer::Scramble(plain, scrambleKey));
  }
  void Install() {
    std::string setup = lading_test::WriteSetupProgram(package_, work_);
    ASSERT_EQ(lading_test::RunSilentInstall(setup).exitCode, 0);
  }

  static int counter_;
  std::string work_, target_, key_;
  lading_test::TestPackage package_;
};
int SystemEdits::counter_ = 0;

TEST_F(SystemEdits, RegistryValuesOfEachKindAreWrittenUnderTheirRoots) {
  std::string sub = key_ + "\\Sub";
  SetString(HKEY_CURRENT_USER, key_, "Kept", "already here");
  SetString(HKEY_CURRENT_USER, key_, "EmptyBefore", "");
  SetString(HKEY_CURRENT_USER, key_, "LongBefore", std::string(40, 'x'));
  SetDword(HKEY_CURRENT_USER, key_, "ZeroBefore", 0);
  SetDword(HKEY_CURRENT_USER, key_, "SevenBefore", 7);
  SetString(HKEY_CURRENT_USER, key_, "Doomed", "x");
  SetString(HKEY_CURRENT_USER, sub + "\\Deeper", "v", "x");
  // The values set above are the "before" state for the only-if-absent and delete entries that
  // follow.
  const uint8_t absent = lading::RegistryOnlyIfAbsent, number = lading::RegistryNumber;
  // Root 1 and the unknown root 9 both land under HKEY_CURRENT_USER, while root 2 lands under
  // HKEY_LOCAL_MACHINE. An empty string or a DWORD 0 counts as absent and is replaced, but
  // "already here", the 40-character value and 7 are kept. A delete with an empty name removes the
  // whole key.
  std::vector<RegistryEntryRecord> entries = {
      {1, 0, key_, "Text", "in #InstallDir#"},
      {2, number, key_, "Negative", "-5"},
      {2, number, key_, "Date", "#Date#"},
      {1, 0, key_, "", "default"},
      {9, 0, key_, "AnyOtherRoot", "x"},
      {1, absent, key_, "Kept", "new"},
      {1, absent, key_, "EmptyBefore", "new"},
      {1, absent, key_, "LongBefore", "new"},
      {1, absent | number, key_, "ZeroBefore", "3"},
      {1, absent | number, key_, "SevenBefore", "3"},
      {1, absent, key_, "NotThere", "new"},
      {1, lading::RegistryDelete, key_, "Doomed", ""},
      {1, lading::RegistryDelete, sub, "", ""},
  };
  AddList(lading::RegistryEntriesChunk, lading::writer::EncodeRegistryEntries(entries), lading::kRegistryEntriesKey);
  Install();
  struct Expected {
    HKEY root;
    const char* name;
    std::string value;
  } expected[] = {
      {HKEY_CURRENT_USER, "Text", "in " + package_.folder + '\0'},
      {HKEY_LOCAL_MACHINE, "Negative", "dword:" + std::to_string(0xFFFFFFFBu)},
      {HKEY_CURRENT_USER, "", std::string("default") + '\0'},
      {HKEY_CURRENT_USER, "AnyOtherRoot", std::string("x") + '\0'},
      {HKEY_CURRENT_USER, "Kept", std::string("already here") + '\0'},
      {HKEY_CURRENT_USER, "EmptyBefore", std::string("new") + '\0'},
      {HKEY_CURRENT_USER, "LongBefore", std::string(40, 'x') + '\0'},
      {HKEY_CURRENT_USER, "ZeroBefore", "dword:3"},
      {HKEY_CURRENT_USER, "SevenBefore", "dword:7"},
      {HKEY_CURRENT_USER, "NotThere", std::string("new") + '\0'},
      {HKEY_CURRENT_USER, "Doomed", "<none>"},
  };
  // The name is streamed with each failure, which shows the entry whose check failed.
  for (const Expected& e : expected) EXPECT_EQ(RegistryValue(e.root, key_, e.name), e.value) << e.name;
  // #Date# as a number: YYYYMMDD of today.
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(RegistryValue(HKEY_LOCAL_MACHINE, key_, "Date"),
            "dword:" + std::to_string(now.wYear * 10000 + now.wMonth * 100 + now.wDay));
  // The Deeper subkey below Sub does not stop the deletion.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, sub)) << "a key with subkeys is deleted whole";
}

TEST_F(SystemEdits, IniEntriesAreCreatedOrReplacedInTheNamedFile) {
  std::string other = work_ + "other.ini";
  // "settings.ini" has no folder and is resolved in the install folder. The empty Empty counts as
  // absent and is filled, while Colour, set to blue by the first entry, keeps that value against
  // the only-if-absent green.
  std::vector<IniEntryRecord> entries = {
      {0, "settings.ini", "Main", "Colour", "blue"},                      // by the entry's name
      {lading::IniOnlyIfAbsent, "settings.ini", "Main", "Empty", "filled"},
      {lading::IniOnlyIfAbsent, "settings.ini", "Main", "Colour", "green"},
      {0, other, "New Section", "Folder", "#InstallDir#\\data"},         // a path, created
  };
  AddList(lading::IniEntriesChunk, lading::writer::EncodeIniEntries(entries), lading::kIniEntriesKey);
  Install();
  std::string installed = target_ + "settings.ini";
  EXPECT_EQ(Ini(installed, "Main", "Colour"), "blue");
  EXPECT_EQ(Ini(installed, "Main", "Empty"), "filled");
  EXPECT_EQ(Ini(other, "New Section", "Folder"), package_.folder + "\\data");
  // Written through to the disk, not only to Windows' cache of the file.
  EXPECT_NE(lading_test::ReadText(other).find("Folder="), std::string::npos);
}

TEST_F(SystemEdits, AnInstalledTextFileIsEditedByItsEntryName) {
  // The three bytes after "version=" are overwritten by "1.2", which keeps the ';'. The second
  // edit appends a line break and then the expanded text, with no break after it.
  std::vector<FileEditRecord> edits = {
      {lading::kSearchPattern, 0, "notes.txt", "1.2", {'v', 'e', 'r', 's', 'i', 'o', 'n', '='}},
      {0, lading::FileEditAppend | lading::FileEditLineBreak, "notes.txt", "installed to #InstallDir#", {}},
  };
  AddList(lading::FileEditsChunk, lading::writer::EncodeFileEdits(edits), lading::kFileEditsKey);
  Install();
  EXPECT_EQ(lading_test::ReadText(target_ + "notes.txt"), "version=1.2;\r\ninstalled to " + package_.folder);
}

// A list whose last record is cut applies the records before it and nothing of the cut one;
// the installation itself still succeeds.
TEST_F(SystemEdits, ACutListAppliesWhatComesBeforeTheCut) {
  std::vector<RegistryEntryRecord> entries = {{1, 0, key_, "First", "1"}, {1, 0, key_ + "\\Cut", "Second", "2"}};
  std::vector<uint8_t> list = lading::writer::EncodeRegistryEntries(entries);
  list.resize(list.size() - 3);  // into the second record's value
  AddList(lading::RegistryEntriesChunk, list, lading::kRegistryEntriesKey);
  Install();
  EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, key_, "First"), std::string("1") + '\0');
  // The Cut subkey is not even created, so the cut record leaves nothing behind.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key_ + "\\Cut"));
}

}  // namespace
