// Replacing files under Windows: ReplaceNow on new, existing, read-only and in-use
// destinations, the failed rename after the old file was deleted, the version questions
// against a library with a real version resource, and SharedDLLs counts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install_test_support.h"
#include "install/replacement/ask_replace_newer.h"
#include "install/replacement/replace_now.h"
#include "install/replacement/shared_count.h"
#include "install_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using lading::u16;
using lading::u32;
using lading::u8;
using lading_test::TestEntry;

// Each test works on one destination, app.dll, and on the work file app.$$A, which holds the new
// content until ReplaceNow moves it into place.
class ReplaceUnderWindows : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("replace");
    destination_ = folder_ + "app.dll";
    workFile_ = folder_ + "app.$$A";
  }
  // Attributes are cleared first because an earlier case may leave the destination read-only, and
  // DeleteFileA would refuse it. A null old means no destination at all. The entry's size is that
  // of the new content, and the work path and work buffer hold the two names ReplaceNow reads.
  void Prepare(const char* old, const std::string& fresh = "new") {
    SetFileAttributesA(destination_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(destination_.c_str());
    DeleteFileA(workFile_.c_str());
    if (old) lading_test::WriteText(destination_, old);
    lading_test::WriteText(workFile_, fresh);
    TestEntry shape;
    shape.name = "app.dll";
    shape.size = static_cast<u32>(fresh.size());
    entry_ = lading_test::MakeEntry(shape);
    strcpy(gState.workPath, destination_.c_str());
    strcpy(workBuffer_, workFile_.c_str());
    // Reset so that each case sees only its own request for a restart.
    gState.restartNeeded = 0;
  }
  // ReplaceNow records its outcome as the entry's status. It may also change the work buffer,
  // which the rename test checks.
  u16 Replace() {
    lading::ReplaceNow(entry_.data(), workBuffer_);
    return lading::FileEntryStatus(entry_.data());
  }
  // This Session Manager value is where renames waiting for the next start are queued. The in-use
  // test looks for the work file's name in it.
  std::string PendingRenames() {
    return lading_test::RegistryValue(HKEY_LOCAL_MACHINE,
                                      "System\\CurrentControlSet\\Control\\Session Manager",
                                      "PendingFileRenameOperations");
  }

  std::string folder_, destination_, workFile_;
  std::vector<u8> entry_;
  char workBuffer_[260];
};

TEST_F(ReplaceUnderWindows, NewExistingAndReadOnlyDestinationsAreReplacedNow) {
  struct Case { const char* what; const char* old; bool readOnly; u16 status; };
  const Case cases[] = {
      {"no file there", nullptr, false, lading::StatusNew},
      {"a file there", "old", false, lading::StatusReplaced},
      {"a read-only file there", "old", true, lading::StatusReplaced},
  };
  for (const Case& c : cases) {
    Prepare(c.old);
    // Set after Prepare, which clears attributes. The check below then shows that the replacement
    // keeps the read-only attribute of the file it replaced.
    if (c.readOnly) SetFileAttributesA(destination_.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Replace(), c.status) << c.what;
    EXPECT_EQ(lading_test::ReadText(destination_), "new") << c.what;
    EXPECT_FALSE(lading_test::PathExists(workFile_)) << c.what;
    DWORD attributes = GetFileAttributesA(destination_.c_str());
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, c.readOnly) << c.what;
    EXPECT_EQ(gState.restartNeeded, 0) << c.what;
  }
}

TEST_F(ReplaceUnderWindows, FileInUseIsReplacedAtRestartUnlessIdentical) {
  // Held without sharing by another program: it cannot be deleted or read, so it differs.
  Prepare("old");
  {
    // LockedFile holds the destination without sharing until this block ends. The file can then be
    // neither deleted nor read, so it can never be found identical to the work file.
    lading_test::LockedFile held(destination_);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(Replace(), lading::StatusAtRestart);
  }
  EXPECT_EQ(gState.restartNeeded, 1);
  EXPECT_EQ(lading_test::ReadText(destination_), "old");
  EXPECT_EQ(lading_test::ReadText(workFile_), "new") << "waits for the restart";
  // Both files stay as they were, and the work file is queued to be renamed at restart.
  EXPECT_NE(PendingRenames().find("app.$$A"), std::string::npos);

  // Held open for reading, as a loaded library is: it cannot be deleted but can be compared.
  Prepare("new");
  // Prepare("new") made the destination equal to the work file. FILE_SHARE_READ lets ReplaceNow
  // open it for reading and compare, while deleting it still fails.
  HANDLE reader = CreateFileA(destination_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Identical content counts as replaced, with no restart, and the work file is removed instead of
  // queued.
  EXPECT_EQ(Replace(), lading::StatusReplaced);
  CloseHandle(reader);
  EXPECT_EQ(gState.restartNeeded, 0);
  EXPECT_EQ(lading_test::ReadText(destination_), "new");
  EXPECT_FALSE(lading_test::PathExists(workFile_)) << "the identical work file is deleted";
}

// Another program holds the work file: the old file is deleted, then the rename fails for
// real. The work file is now the only copy and must survive, and the failure be reported.
TEST_F(ReplaceUnderWindows, RenameThatFailsAfterTheDeletionKeepsTheWorkFile) {
  Prepare("old");
  {
    lading_test::LockedFile held(workFile_);
    ASSERT_TRUE(held.held());
    // The unlocked destination is deleted first, then the rename fails because the work file is
    // held.
    EXPECT_EQ(Replace(), lading::StatusFailed);
  }
  EXPECT_FALSE(lading_test::PathExists(destination_));
  EXPECT_EQ(lading_test::ReadText(workFile_), "new");
  // The emptied buffer is how ReplaceNow tells its caller that the work file now holds the only
  // copy.
  EXPECT_STREQ(workBuffer_, "") << "the caller must not delete the only copy";
}

// AskReplaceNewer is asked about a copy of a library with a version resource and about a file with
// none. As the expected box text shows, message 0 is the title, 29 and 30 are the two questions,
// and %s becomes the installed file's path.
class VersionQuestions : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("version");
    library_ = folder_ + "versioned.dll";
    ASSERT_TRUE(CopyFileA((lading_test::ProgramFolder() + "version_1_2_0_0.dll").c_str(),
                          library_.c_str(), FALSE));
    plain_ = folder_ + "plain.dll";
    lading_test::WriteText(plain_, "no version resource here");
    lading_test::ProjectLanguage shape;
    shape.messages = lading_test::MessagesWith(
        {{0, "Lading Setup"}, {29, "%s\nis newer."}, {30, "%s\nis in another language."}});
    UseLanguage(shape);
  }
  // The entry as the package describes the new file.
  std::vector<u8> VersionedEntry(u32 flags, u32 ms, u32 ls, u32 language) {
    TestEntry shape;
    shape.name = "versioned.dll";
    shape.flags |= flags;
    // ms and ls are the high and low halves of the package's version, two 16-bit parts each:
    // 0x00010001 and 0x00090009 give 1.1.9.9.
    shape.versionMS = ms;
    shape.versionLS = ls;
    shape.language = language;
    return lading_test::MakeEntry(shape);
  }
  std::string folder_, library_, plain_;
};

TEST_F(VersionQuestions, NewerOrOtherLanguageFileAsksAndTheAnswerDecides) {
  struct Case {
    const char* what;
    u32 flags;
    u32 ms, ls, language;
    int button;
    bool replace;
    const char* question;
  };
  const Case cases[] = {
      {"1.2.0.0 installed, 1.1.9.9 in the package, No", lading::CheckVersion, 0x00010001, 0x00090009,
       0x0409, IDNO, false, "is newer."},
      {"1.2.0.0 installed, 1.1.9.9 in the package, Yes", lading::CheckVersion, 0x00010001,
       0x00090009, 0x0409, IDYES, true, "is newer."},
      {"German in the package, US English installed", lading::CheckLanguage, 0x00010002, 0, 0x0407,
       IDNO, false, "is in another language."},
  };
  for (const Case& c : cases) {
    strcpy(gState.workPath, library_.c_str());
    std::vector<u8> entry = VersionedEntry(c.flags, c.ms, c.ls, c.language);
    // DialogAnswer presses the given button in the box that appears and records the box's text.
    // Finish reports whether a box was answered.
    lading_test::DialogAnswer answer(folder_, c.button);
    EXPECT_EQ(lading::AskReplaceNewer(entry.data()), c.replace) << c.what;
    ASSERT_TRUE(answer.Finish()) << c.what;
    EXPECT_EQ(answer.Shown(), "Lading Setup\n" + library_ + "\n" + c.question + "\n") << c.what;
  }
}

TEST_F(VersionQuestions, EqualVersionOrNoVersionResourceReplacesWithoutAQuestion) {
  struct Case { const char* what; std::string path; };
  const Case cases[] = {{"equal versions", library_}, {"no version resource", plain_}};
  for (const Case& c : cases) {
    strcpy(gState.workPath, c.path.c_str());
    // Both checks are on, with an equal version and the language the third case above treats as
    // installed, so no question is due. A file without a version resource has nothing to compare
    // and is replaced too.
    std::vector<u8> entry = VersionedEntry(lading::CheckVersion | lading::CheckLanguage, 0x00010002, 0, 0x0409);
    // A box, if one came, would be answered No and keep the file.
    lading_test::DialogAnswer answer(folder_, IDNO, 2000);
    EXPECT_TRUE(lading::AskReplaceNewer(entry.data())) << c.what;
    EXPECT_FALSE(answer.Finish()) << c.what << ": no question was shown";
  }
}

// CountSharedFile adds one to the path's DWORD under the SharedDLLs key, starting at 1 for a path
// not yet listed.
TEST(SharedFileCount, FirstInstallationCountsOneAndTheNextTwo) {
  // Wine's fresh prefix has no SharedDLLs key; Windows has one, and the count never creates it.
  HKEY key = nullptr;
  bool created = false;
  // When the key is missing, counting is tried first to show that it neither creates the key nor
  // writes a value. The key is created afterwards and the value is checked to be absent.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey, 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    lading::CountSharedFile("C:\\nowhere\\missing-key.dll");
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    created = true;
    EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey,
                                         "C:\\nowhere\\missing-key.dll"),
              "<none>");
  }
  std::string path = lading_test::MakeTempFolder("shared") + "shared.dll";
  lading::CountSharedFile(path.c_str());
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey, path.c_str()),
            "dword:1");
  lading::CountSharedFile(path.c_str());
  EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey, path.c_str()),
            "dword:2");
  // Only the value this test wrote is removed, and the key only if this test created it, so a key
  // already on the system keeps its other counts.
  RegDeleteValueA(key, path.c_str());
  RegCloseKey(key);
  if (created) RegDeleteKeyA(HKEY_LOCAL_MACHINE, lading::kSharedDllsKey);
}

}  // namespace
