// Deferred work files: attached to entries by number, put in place after all files by
// CompleteDeferredFiles, or deleted by DiscardTemporaryFiles. On real files, with every single
// file call failing in turn.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "install/replacement/deferred_files.h"
#include "install/replacement/deferred_work_files.h"
#include "install/finish/finish_installation.h"
#include "install/replacement/replace_at_restart_native.h"
#include "install_test_support.h"
#include "temp_folder.h"
#include "platform/fault_injection.h"
#include "platform/file.h"

namespace lading {
namespace {

using lading_test::TestEntry;
using lading_test::FileContents;
using lading_test::PathExists;
using lading_test::WriteText;

// Checks deferred work files in two ways. The first test works on the global table directly: it
// attaches a path to each entry, looks paths up by the number stored in the entry's
// kEntryTempPathAt field, and releases them. The DeferredFiles fixture works on a real temporary
// folder in which two deferred entries wait in ".$$A" work files. Prepare must run before each
// completion or discard, because CompleteDeferredFiles and the abort paths release those
// attachments. The fault walk repeats Prepare and CompleteDeferredFiles once for each file call,
// failing that one call with access denied. It then checks every destination, work file and
// restart request.
TEST(DeferredWorkFileNumbers, EachEntryFindsItsOwnPathAndNoForeignNumberNamesOne) {
  // The whole global state is copied here and assigned back at the end, so the table built below
  // does not carry over into later tests.
  lading::InstallState saved = gState;
  // Starting with no table and no slots means the first attach has to create the table, and later
  // attaches have to enlarge it.
  gState.deferredWorkFiles = nullptr;
  gState.deferredWorkFileSlots = 0;
  std::vector<std::vector<u8>> entries;
  for (int i = 0; i < 40; ++i) {  // more than one table's worth of slots
    TestEntry shape;
    shape.name = "f" + std::to_string(i);
    entries.push_back(lading_test::MakeEntry(shape));
  }
  // Each entry gets a different path, so a lookup that returned a neighbour's path would fail the
  // string comparison below.
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(AttachDeferredWorkFile(entries[i].data(), ("work" + std::to_string(i)).c_str()));
  for (int i = 0; i < 40; ++i)
    EXPECT_STREQ(DeferredWorkFileOf(entries[i].data()), ("work" + std::to_string(i)).c_str());
  // A number the package put into the field, or one copied from another entry, names nothing.
  std::vector<u8> forged = lading_test::MakeEntry(TestEntry());
  // The number copied from entry 3 is valid for entry 3, yet the lookup on the forged entry still
  // returns null, so the stored number alone is not enough to reach a path.
  WriteU32(&forged[kEntryTempPathAt], ReadU32(&entries[3][kEntryTempPathAt]));
  EXPECT_EQ(DeferredWorkFileOf(forged.data()), nullptr);
  // An all-ones number lies far past any slot of the table, and it must also give null.
  WriteU32(&forged[kEntryTempPathAt], 0xFFFFFFFF);
  EXPECT_EQ(DeferredWorkFileOf(forged.data()), nullptr);
  // After a release, the lookup gives null and the entry's stored field reads 0.
  ReleaseDeferredWorkFile(entries[3].data());
  EXPECT_EQ(DeferredWorkFileOf(entries[3].data()), nullptr);
  EXPECT_EQ(ReadU32(&entries[3][kEntryTempPathAt]), 0u);
  // Attaching after a release succeeds, and entry 4 still finds "work4", so a new attachment does
  // not disturb the other slots.
  ASSERT_TRUE(AttachDeferredWorkFile(forged.data(), "reused"));
  EXPECT_STREQ(DeferredWorkFileOf(forged.data()), "reused");
  EXPECT_STREQ(DeferredWorkFileOf(entries[4].data()), "work4");
  // Releasing everything empties every lookup and frees the table, leaving the global pointer
  // null.
  ReleaseAllDeferredWorkFiles();
  EXPECT_EQ(DeferredWorkFileOf(entries[4].data()), nullptr);
  EXPECT_EQ(gState.deferredWorkFiles, nullptr);
  gState = saved;
}

// The fixture uses three entries in a temporary install folder. Entries 0 and 1 become deferred in
// Prepare; entry 2 stays an ordinary entry, and every check expects it to have no work file.
class DeferredFiles : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    // Planned faults and recorded restart requests are cleared here, so nothing left over from an
    // earlier test can affect this one.
    ResetFaults();
    ForgetRestartRequests();
    folder_ = lading_test::MakeTempFolder("deferred");
    ASSERT_FALSE(folder_.empty());
    SetInstallFolder(folder_);
    std::vector<TestEntry> shapes(3);
    shapes[0].name = "new.dll";
    shapes[0].size = 3;
    shapes[1].name = "old.dll";
    shapes[1].size = 3;
    // The read-only attribute that completion must apply to old.dll is checked in
    // CompletionPutsEachWorkFileInPlace.
    shapes[1].fileOptions = ReadOnlyAfterInstall;
    shapes[2].name = "plain.txt";  // not deferred
    UseTable(shapes);
  }
  void TearDown() override {
    ResetFaults();
    ForgetRestartRequests();
    // chmod runs before unlink so that a file made read-only during the test can still be removed.
    for (const char* name : {"new.dll", "old.dll", "new.$$A", "old.$$A", "plain.txt"}) {
      chmod(Path(name).c_str(), 0644);
      unlink(Path(name).c_str());
    }
    rmdir(folder_.c_str());
    InstallStateFixture::TearDown();
  }

 public:  // used by the fault walk
  std::string Path(const char* name) const { return folder_ + "\\" + name; }
  // Entry 0 has no file at its destination, entry 1 an old one; both wait in work files.
  void Prepare() {
    // Prepare may run many times within one test, so it first removes what an earlier run left
    // behind and makes it writable again.
    for (const char* name : {"new.dll", "old.dll", "new.$$A", "old.$$A"}) {
      chmod(Path(name).c_str(), 0644);
      unlink(Path(name).c_str());
    }
    // Lower-case text marks the old destination and upper-case text marks the new copy, so a check
    // can tell which copy ended up where.
    WriteText(Path("old.dll"), "old");
    WriteText(Path("new.$$A"), "NEW");
    WriteText(Path("old.$$A"), "OLD");
    for (u32 i = 0; i < 2; ++i) SetFileEntryStatus(Entry(i), StatusDeferred);
    ASSERT_TRUE(AttachDeferredWorkFile(Entry(0), Path("new.$$A").c_str()));
    ASSERT_TRUE(AttachDeferredWorkFile(Entry(1), Path("old.$$A").c_str()));
    // Clearing the outcome and the named path means that whatever the checks see afterwards was
    // set by this run alone.
    gState.outcomeCode = 0;
    gState.currentFilePath[0] = 0;
  }
  std::string folder_;
};

TEST_F(DeferredFiles, CompletionPutsEachWorkFileInPlace) {
  Prepare();
  CompleteDeferredFiles();
  EXPECT_EQ(gState.outcomeCode, 0);
  // Entry 0 had no file at its destination, so it ends as StatusNew. Entry 1 overwrote old.dll, so
  // it ends as StatusReplaced.
  EXPECT_EQ(FileEntryStatus(Entry(0)), StatusNew);
  EXPECT_EQ(FileEntryStatus(Entry(1)), StatusReplaced);
  EXPECT_EQ(FileContents(Path("new.dll")), "NEW");
  EXPECT_EQ(FileContents(Path("old.dll")), "OLD");
  EXPECT_FALSE(PathExists(Path("new.$$A")));
  EXPECT_FALSE(PathExists(Path("old.$$A")));
  u32 attributes = 0;
  ASSERT_TRUE(ReadFileAttributes(Path("old.dll").c_str(), &attributes));
  EXPECT_TRUE(attributes & kAttributeReadOnly) << "ReadOnlyAfterInstall";
  // All three entries, including the one that was never deferred, end with no work file attached.
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(DeferredWorkFileOf(Entry(i)), nullptr);
}

TEST_F(DeferredFiles, AfterAFailureTheWorkFilesAreDeletedAndTheDestinationsKept) {
  for (bool viaFinish : {false, true}) {
    Prepare();
    // With a nonzero outcome and copying marked as started, both FinishInstallation and
    // AbortInstallation must delete the work files, keep the outcome and clear copyStarted.
    gState.outcomeCode = 18;
    gState.copyStarted = true;
    if (viaFinish)
      FinishInstallation();
    else
      AbortInstallation();
    EXPECT_FALSE(PathExists(Path("new.$$A"))) << viaFinish;
    EXPECT_FALSE(PathExists(Path("old.$$A"))) << viaFinish;
    // new.dll did not exist before this run, and a discard must not create it.
    EXPECT_FALSE(PathExists(Path("new.dll"))) << viaFinish;
    EXPECT_EQ(FileContents(Path("old.dll")), "old") << viaFinish;
    EXPECT_EQ(gState.outcomeCode, 18) << viaFinish;
    EXPECT_FALSE(gState.copyStarted) << viaFinish;
    EXPECT_EQ(DeferredWorkFileOf(Entry(0)), nullptr) << viaFinish;
  }
}

// Whatever single file call fails: a success has both files in place and no work file left;
// a failure names a destination with outcome 22, leaves no work file behind except one that
// holds the only copy of its file, and never loses the old file without the new one.
TEST_F(DeferredFiles, AnySingleFailedCallEndsCleanlyOrWithOutcome22) {
  // WalkFaults calls the lambda once with failed equal to 0 for a clean run, then once for each
  // counted call with that call failing, and returns the number of calls. The context pointer is
  // the fixture itself.
  u32 calls = WalkFaults(
      FaultSite::File, file_error::kAccessDenied,
      [](void* context, u32 failed) {
        DeferredFiles* t = static_cast<DeferredFiles*>(context);
        t->Prepare();
        // Restart requests are forgotten after Prepare, so the check on waits sees only requests
        // made by this completion.
        ForgetRestartRequests();
        FailCall(FaultSite::File, failed, file_error::kAccessDenied);
        CompleteDeferredFiles();
        std::string where = "failed call " + std::to_string(failed);
        struct File { const char* destination; const char* work; const char* old; const char* fresh; };
        const File files[] = {{"new.dll", "new.$$A", "<none>", "NEW"},
                              {"old.dll", "old.$$A", "old", "OLD"}};
        for (const File& f : files) {
          std::string at = FileContents(t->Path(f.destination));
          std::string work = FileContents(t->Path(f.work));
          // A work file named as the source of the latest restart request is left for replacement
          // at restart, so it is not yet expected to be in place.
          bool waits = RestartRequestCount() > 0 && t->Path(f.work) == LastRestartSource();
          // These are the three acceptable outcomes for each destination. On full success, the new
          // file is in place and the work file is gone. If a work file is left, it must hold the
          // new contents. Otherwise the destination must hold either its old contents or the new
          // ones.
          if (gState.outcomeCode == 0 && !waits) {
            EXPECT_EQ(at, f.fresh) << where << " " << f.destination;
            EXPECT_EQ(work, "<none>") << where << " " << f.destination;
          } else if (work != "<none>") {
            EXPECT_EQ(work, f.fresh) << where << " " << f.destination;
          } else {
            EXPECT_TRUE(at == f.old || at == f.fresh) << where << " " << f.destination << ": " << at;
          }
        }
        // Every failure must produce outcome 22 and name one of the two destinations in
        // currentFilePath.
        if (gState.outcomeCode != 0) {
          EXPECT_EQ(gState.outcomeCode, 22) << where;
          std::string named = gState.currentFilePath;
          EXPECT_TRUE(named == t->Path("new.dll") || named == t->Path("old.dll")) << where;
        }
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(DeferredWorkFileOf(t->Entry(i)), nullptr) << where;
      },
      this);
  // Completing two deferred files takes at least six file calls, so the walk must have failed at
  // least that many different calls.
  EXPECT_GE(calls, 6u);
}

}  // namespace
}  // namespace lading
