// The extraction loop's decisions that depend only on an entry's fields: the uninstaller's end
// mark, entries whose bytes come from a delta or a download, deferral, shared counts,
// registration after copying, and what the loop reports while it works.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "package/entry_fields.h"
#include "install/extraction/extract_rules.h"
#include "messages/progress_display.h"
#include "formats/package_format.h"
#include "core/install_state.h"

namespace lading {
namespace {

namespace fe = file_entry;

TEST(ExtractRules, OnlyAnEndRecordWithTheTrailerFlagMarksAFinishedUninstaller) {
  struct Row { u8 bytes[8]; bool marked; const char* what; };
  const Row rows[] = {
      {{0x7F, 0x7F, 0x02, 0x00, 0, 0, 0, 0}, true, "end record"},
      {{0x7F, 0x7F, 0x03, 0x00, 9, 9, 9, 9}, true, "flag bit 2 among others, any length"},
      {{0x7F, 0x7F, 0x00, 0x00, 0, 0, 0, 0}, false, "no trailer flag"},
      {{0x35, 0x12, 0x02, 0x00, 0, 0, 0, 0}, false, "another section"},
      {{0x7F, 0x7E, 0x02, 0x00, 0, 0, 0, 0}, false, "id one bit off"},
  };
  for (const Row& r : rows) EXPECT_EQ(IsUninstallerEndMark(r.bytes), r.marked) << r.what;
}

// Which entries need their bytes rebuilt from a delta or fetched; what the loop then does with
// them is the loop's own business and is tested with it.
TEST(ExtractRules, DeltaAndDownloadEntriesNeedNeitherWhenTheFileComesFromBesideTheSetup) {
  EXPECT_TRUE(NeedsDeltaOrDownload(fe::DeltaEntry, 0));
  EXPECT_TRUE(NeedsDeltaOrDownload(0, fe::Download));
  EXPECT_TRUE(NeedsDeltaOrDownload(fe::UninstallerEntry | fe::DeltaEntry, 0));
  EXPECT_FALSE(NeedsDeltaOrDownload(fe::DeltaEntry, ExternalFile));
  EXPECT_FALSE(NeedsDeltaOrDownload(0, fe::Download | ExternalFile));
  EXPECT_FALSE(NeedsDeltaOrDownload(fe::UninstallerEntry, fe::PlatformBits));
}

TEST(ExtractRules, SystemFolderAndSelfRegisteringFilesWaitForTheOthers) {
  EXPECT_TRUE(IsDeferredUntilAllFiles(2, 0));
  EXPECT_TRUE(IsDeferredUntilAllFiles(0, fe::SelfRegister));
  for (u32 kind : {0u, 1u, 3u, 4u, 8u}) EXPECT_FALSE(IsDeferredUntilAllFiles(kind, fe::SharedFile)) << kind;
}

TEST(ExtractRules, SharedCountsNeedAnInstalledFileOutsideTheInstallFolder) {
  struct Row { u32 kind; u32 flags; u16 status; bool counts; };
  const Row rows[] = {
      {8, fe::SharedFile, fe::StatusNew, true},       {1, fe::SharedFile, fe::StatusReplaced, true},
      {2, fe::SharedFile, fe::StatusAtRestart, true}, {8, fe::SharedFile, fe::StatusUnchanged, true},
      {0, fe::SharedFile, fe::StatusNew, false},      {8, 0, fe::StatusNew, false},
      {8, fe::SharedFile, fe::StatusFailed, false},   {8, fe::SharedFile, fe::StatusDeferred, false},
      {8, fe::SharedFile, fe::StatusNone, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CountsAsSharedFile(r.kind, r.flags, r.status), r.counts) << r.kind << " " << r.status;
}

TEST(ExtractRules, RegistrationFollowsAWrittenFileAndAKeptOneOnlyWithForce) {
  for (bool force : {false, true}) {
    EXPECT_TRUE(RegistersAfterCopy(fe::StatusReplaced, force));
    EXPECT_TRUE(RegistersAfterCopy(fe::StatusNew, force));
    EXPECT_TRUE(RegistersAfterCopy(fe::StatusAtRestart, force));
    EXPECT_EQ(RegistersAfterCopy(fe::StatusUnchanged, force), force);
    EXPECT_FALSE(RegistersAfterCopy(fe::StatusDeferred, force));
    EXPECT_FALSE(RegistersAfterCopy(fe::StatusFailed, force));
  }
}

TEST(ProgressDisplay, PercentagesAboveAHundredAreShownAsAHundred) {
  u32 saved = gState.progressPercent;
  for (u32 p : {0u, 33u, 100u}) {
    SetProgress(p);
    EXPECT_EQ(gState.progressPercent, p);
  }
  SetProgress(250);
  EXPECT_EQ(gState.progressPercent, 100u);
  gState.progressPercent = saved;
}

// Without a progress page there is nowhere to show the name: the install state stays as it was,
// byte for byte, whatever the path.
TEST(ProgressDisplay, ACurrentFileWithoutAPageChangesNothing) {
  const std::string longPath = "C:\\" + std::string(300, 'd') + "\\file.dll";
  for (const char* path : {"C:\\Program Files\\Vendor\\App\\file.dll", "", longPath.c_str()}) {
    InstallState before;
    memcpy(&before, &gState, sizeof before);
    ShowCurrentFile(path);
    EXPECT_EQ(memcmp(&before, &gState, sizeof before), 0) << path;
  }
}

}  // namespace
}  // namespace lading
