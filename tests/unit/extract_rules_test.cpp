// The extraction loop's decisions that depend only on an entry's fields: the uninstaller's end
// mark, entries whose bytes come from a delta, deferral, shared counts,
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

// Which entries are rebuilt from a delta; what the loop then does with them is the loop's own
// business and is tested with it. A downloaded delta is rebuilt all the same.
TEST(ExtractRules, DeltaEntriesAreRebuiltUnlessTheFileComesFromBesideTheSetup) {
  EXPECT_TRUE(RebuildsFromDelta(lading::DeltaEntry, 0));
  EXPECT_TRUE(RebuildsFromDelta(lading::DeltaEntry, lading::Download));
  EXPECT_TRUE(RebuildsFromDelta(lading::UninstallerEntry | lading::DeltaEntry, 0));
  EXPECT_FALSE(RebuildsFromDelta(0, lading::Download));
  EXPECT_FALSE(RebuildsFromDelta(lading::DeltaEntry, ExternalFile));
  EXPECT_FALSE(RebuildsFromDelta(lading::UninstallerEntry, lading::PlatformBits));
}

TEST(ExtractRules, SystemFolderAndSelfRegisteringFilesWaitForTheOthers) {
  EXPECT_TRUE(IsDeferredUntilAllFiles(DestinationSharedSystem, 0));
  EXPECT_TRUE(IsDeferredUntilAllFiles(DestinationInstallTree, SelfRegister));
  for (DestinationKind kind : {DestinationInstallTree, DestinationWindows, DestinationFonts,
                               DestinationInstallFolder, DestinationCustom})
    EXPECT_FALSE(IsDeferredUntilAllFiles(kind, SharedFile)) << kind;
}

TEST(ExtractRules, SharedCountsNeedAnInstalledFileOutsideTheInstallFolder) {
  struct Row { DestinationKind kind; u32 flags; EntryStatus status; bool counts; };
  const Row rows[] = {
      {DestinationCustom, lading::SharedFile, lading::StatusNew, true},       {DestinationWindows, lading::SharedFile, lading::StatusReplaced, true},
      {DestinationSharedSystem, lading::SharedFile, lading::StatusAtRestart, true}, {DestinationCustom, lading::SharedFile, lading::StatusUnchanged, true},
      {DestinationInstallTree, lading::SharedFile, lading::StatusNew, false},      {DestinationCustom, 0, lading::StatusNew, false},
      {DestinationCustom, lading::SharedFile, lading::StatusFailed, false},   {DestinationCustom, lading::SharedFile, lading::StatusDeferred, false},
      {DestinationCustom, lading::SharedFile, lading::StatusNone, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CountsAsSharedFile(r.kind, r.flags, r.status), r.counts) << r.kind << " " << r.status;
}

TEST(ExtractRules, RegistrationFollowsAWrittenFileAndAKeptOneOnlyWithForce) {
  for (bool force : {false, true}) {
    EXPECT_TRUE(RegistersAfterCopy(lading::StatusReplaced, force));
    EXPECT_TRUE(RegistersAfterCopy(lading::StatusNew, force));
    EXPECT_TRUE(RegistersAfterCopy(lading::StatusAtRestart, force));
    EXPECT_EQ(RegistersAfterCopy(lading::StatusUnchanged, force), force);
    EXPECT_FALSE(RegistersAfterCopy(lading::StatusDeferred, force));
    EXPECT_FALSE(RegistersAfterCopy(lading::StatusFailed, force));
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
