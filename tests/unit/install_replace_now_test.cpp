// Putting a work file in place now, on real files, with failures of single file calls
// injected: the status it reports, and that neither the old nor the new file is ever lost.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "install/replacement/replace_at_restart_native.h"
#include "install/replacement/replace_now.h"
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

bool IsReadOnly(const std::string& path) {
  u32 a = 0;
  return ReadFileAttributes(path.c_str(), &a) && (a & kAttributeReadOnly);
}

class ReplaceNowOnDisk : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    ResetFaults();
    ForgetRestartRequests();
    folder_ = lading_test::MakeTempFolder("replace");
    ASSERT_FALSE(folder_.empty());
    destination_ = folder_ + "app.dll";
    workFile_ = folder_ + "app.$$A";
  }
  void TearDown() override {
    ResetFaults();
    ForgetRestartRequests();
    Clean();
    rmdir(folder_.c_str());
    InstallStateFixture::TearDown();
  }
  void Clean() {
    chmod(destination_.c_str(), 0644);
    unlink(destination_.c_str());
    unlink(workFile_.c_str());
  }

 public:  // used by the fault walk
  // An old file (or none), the new work file, and the entry describing the new file.
  void Prepare(const char* oldContents, bool readOnly, const std::string& newContents = "new") {
    Clean();
    if (oldContents) {
      WriteText(destination_, oldContents);
      if (readOnly) WriteFileAttributes(destination_.c_str(), kAttributeReadOnly);
    }
    WriteText(workFile_, newContents);
    TestEntry shape;
    shape.name = "app.dll";
    shape.size = static_cast<u32>(newContents.size());
    entry_ = lading_test::MakeEntry(shape);
    strcpy(gState.workPath, destination_.c_str());
    strcpy(workBuffer_, workFile_.c_str());
    gState.restartNeeded = 0;
  }
  u16 Replace() {
    ReplaceNow(entry_.data(), workBuffer_);
    return FileEntryStatus(entry_.data());
  }

  std::string folder_, destination_, workFile_;
  std::vector<u8> entry_;
  char workBuffer_[260];
};

// File calls of ReplaceNow on a writable existing file: 1 rename (meets the old file),
// 2 attributes, 3 delete, 4 rename.
constexpr u32 kDeleteCall = 3;
constexpr u32 kRenameCall = 4;

TEST_F(ReplaceNowOnDisk, StatusFollowsWhatWasAtTheDestination) {
  struct Case {
    const char* what;
    const char* old;  // null: no file
    bool readOnly;
    u16 status;
    bool readOnlyAfter;
  };
  const Case cases[] = {
      {"no file there", nullptr, false, StatusNew, false},
      {"a writable file", "old", false, StatusReplaced, false},
      {"a read-only file stays read-only", "old", true, StatusReplaced, true},
  };
  for (const Case& c : cases) {
    Prepare(c.old, c.readOnly);
    EXPECT_EQ(Replace(), c.status) << c.what;
    EXPECT_EQ(FileContents(destination_), "new") << c.what;
    EXPECT_FALSE(PathExists(workFile_)) << c.what;
    EXPECT_EQ(IsReadOnly(destination_), c.readOnlyAfter) << c.what;
    EXPECT_EQ(RestartRequestCount(), 0u) << c.what;
  }
}

TEST_F(ReplaceNowOnDisk, UndeletableDestinationIsComparedThenReplacedAtRestart) {
  struct Case {
    const char* what;
    u32 deleteError;
    const char* old;
    bool restartAccepted;
    u16 status;
    bool workFileLeft;
    i32 restartNeeded;
  };
  const Case cases[] = {
      {"identical, in use (sharing violation)", file_error::kSharingViolation, "new", true,
       StatusReplaced, false, 0},
      {"identical, access denied", file_error::kAccessDenied, "new", true,
       StatusReplaced, false, 0},
      {"same size, other bytes", file_error::kSharingViolation, "wen", true,
       StatusAtRestart, true, 1},
      {"other size", file_error::kLockViolation, "older", true, StatusAtRestart, true, 1},
      {"differs and the restart cannot be arranged", file_error::kAccessDenied, "old", false,
       StatusFailed, true, 0},
  };
  for (const Case& c : cases) {
    Prepare(c.old, false);
    ForgetRestartRequests();
    SetRestartAnswer(c.restartAccepted);
    FailCall(FaultSite::File, kDeleteCall, c.deleteError);
    EXPECT_EQ(Replace(), c.status) << c.what;
    EXPECT_EQ(FileContents(destination_), c.old) << c.what << ": the old file is untouched";
    EXPECT_EQ(PathExists(workFile_), c.workFileLeft) << c.what;
    EXPECT_EQ(gState.restartNeeded, c.restartNeeded) << c.what;
    EXPECT_STREQ(workBuffer_, workFile_.c_str()) << c.what;
    if (c.status != StatusReplaced) {
      EXPECT_EQ(RestartRequestCount(), 1u) << c.what;
      EXPECT_EQ(std::string(LastRestartTarget()), destination_) << c.what;
      EXPECT_EQ(std::string(LastRestartSource()), workFile_) << c.what;
    }
  }
}

// The rename that follows a successful deletion can fail (another program holds the work
// file, or takes the name first). The old file is gone then: the work file is the only copy
// and must be kept, and the failure reported.
TEST_F(ReplaceNowOnDisk, FailedRenameAfterDeletionFailsAndKeepsTheWorkFile) {
  Prepare("old", false);
  FailCall(FaultSite::File, kRenameCall, file_error::kSharingViolation);
  EXPECT_EQ(Replace(), StatusFailed);
  EXPECT_FALSE(PathExists(destination_));
  EXPECT_EQ(FileContents(workFile_), "new");
  EXPECT_STREQ(workBuffer_, "") << "the caller is told not to delete the work file";
}

TEST_F(ReplaceNowOnDisk, FailedRenameWhereNothingWasDeletedLeavesTheWorkFileToTheCaller) {
  // The deletion fails for another reason than access (here: reported as not found while a
  // file is there), so the rename meets the old file and fails; nothing is lost.
  Prepare("old", false);
  FailCall(FaultSite::File, kDeleteCall, file_error::kFileNotFound);
  EXPECT_EQ(Replace(), StatusFailed);
  EXPECT_EQ(FileContents(destination_), "old");
  EXPECT_EQ(FileContents(workFile_), "new");
  EXPECT_STREQ(workBuffer_, workFile_.c_str());
}

// Whatever single file call fails, the status tells the truth and no file is lost: the new
// file is at the destination, or waits in the work file for the restart, or is kept in the
// work file; the old file is only gone when the new one has taken or will take its place.
TEST_F(ReplaceNowOnDisk, AnySingleFailedCallLosesNoFile) {
  struct Walk {
    ReplaceNowOnDisk* test;
    bool readOnly;
    u32 error;
  };
  for (bool readOnly : {false, true}) {
    for (u32 error : {file_error::kAccessDenied, file_error::kFileNotFound}) {
      Walk walk{this, readOnly, error};
      u32 calls = WalkFaults(
          FaultSite::File, error,
          [](void* context, u32 failed) {
            Walk* w = static_cast<Walk*>(context);
            ReplaceNowOnDisk* t = w->test;
            // The walk planned the failure before this run; preparing the files must not use
            // up the call numbers, so the plan is made again after it (0: no failure).
            t->Prepare("old", w->readOnly);
            ForgetRestartRequests();
            FailCall(FaultSite::File, failed, w->error);
            u16 status = t->Replace();
            std::string where = "read-only " + std::to_string(w->readOnly) + ", error " +
                                std::to_string(w->error) + ", failed call " +
                                std::to_string(failed);
            std::string at = FileContents(t->destination_);
            std::string work = FileContents(t->workFile_);
            if (status == StatusReplaced) {
              EXPECT_EQ(at, "new") << where;
              EXPECT_EQ(work, "<none>") << where;
            } else if (status == StatusAtRestart) {
              EXPECT_EQ(at, "old") << where;
              EXPECT_EQ(work, "new") << where;
              EXPECT_EQ(RestartRequestCount(), 1u) << where;
            } else {
              ASSERT_EQ(status, StatusFailed) << where;
              EXPECT_EQ(work, "new") << where;
              if (at != "old") EXPECT_STREQ(t->workBuffer_, "") << where << ": only copy";
            }
          },
          &walk);
      EXPECT_GE(calls, 3u);
    }
  }
}

}  // namespace
}  // namespace lading
