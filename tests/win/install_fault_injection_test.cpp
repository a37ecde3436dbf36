// Fault injection in the Windows wrappers: a planned failure reaches the caller with its error
// as the thread's last error, and replacing a file on real Windows files loses nothing
// whichever single call fails.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install_test_support.h"
#include "install/replacement/replace_now.h"
#include "install/replacement/shared_count.h"
#include "install_support.h"
#include "temp_folder.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/registry.h"

namespace {

using lading::FaultSite;
using lading::gState;
using lading::u16;
using lading::u32;
using lading::u8;

TEST(FaultInjectionUnderWindows, PlannedFailuresReachTheCallerWithTheirError) {
  std::string folder = lading_test::MakeTempFolder("faults");
  std::string path = folder + "kept.txt";
  lading_test::WriteText(path, "kept");
  lading::FailCall(FaultSite::File, 1, ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(lading::RemoveFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(lading::LastFileError(), static_cast<u32>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(lading_test::ReadText(path), "kept");

  lading::FailCall(FaultSite::Registry, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(lading::OpenRegistryKeyToRead(lading::RegistryRoot::LocalMachine, "Software"), nullptr);
  lading::RegistryKey key =
      lading::OpenRegistryKeyToRead(lading::RegistryRoot::LocalMachine, "Software");
  EXPECT_NE(key, nullptr) << "only the planned call fails";
  lading::CloseRegistryKey(&key);
  EXPECT_EQ(lading::CountedCalls(FaultSite::Registry), 3u);
  lading::ResetFaults();
}

class ReplaceWalkUnderWindows : public lading_test::InstallStateFixture {
 public:
  void Prepare(DWORD attributes, const char* newBytes = "new") {
    SetFileAttributesA(destination_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(destination_.c_str());
    DeleteFileA(workFile_.c_str());
    lading_test::WriteText(destination_, "old");
    SetFileAttributesA(destination_.c_str(), attributes);
    lading_test::WriteText(workFile_, newBytes);
    lading_test::TestEntry shape;
    shape.name = "app.dll";
    shape.size = 3;
    entry_ = lading_test::MakeEntry(shape);
    strcpy(gState.workPath, destination_.c_str());
    strcpy(workBuffer_, workFile_.c_str());
  }
  std::string folder_, destination_, workFile_;
  std::vector<u8> entry_;
  char workBuffer_[260];
  DWORD attributes_ = FILE_ATTRIBUTE_NORMAL;

 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = lading_test::MakeTempFolder("walk");
    destination_ = folder_ + "app.dll";
    workFile_ = folder_ + "app.$$A";
  }
};

// A file that stays where it was keeps its attributes: clearing read-only for the delete
// clears hidden and system too, and a failed delete (or a failed queueing for the restart)
// must not leave them cleared.
TEST_F(ReplaceWalkUnderWindows, AnySingleFailedCallLosesNoFileNorItsAttributes) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (DWORD attributes : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_ATTRIBUTE_READONLY}, kKept}) {
    attributes_ = attributes;
    u32 calls = lading::WalkFaults(
        FaultSite::File, ERROR_ACCESS_DENIED,
        [](void* context, u32 failed) {
          auto* t = static_cast<ReplaceWalkUnderWindows*>(context);
          t->Prepare(t->attributes_);
          lading::FailCall(FaultSite::File, failed, ERROR_ACCESS_DENIED);
          lading::ReplaceNow(t->entry_.data(), t->workBuffer_);
          u16 status = lading::FileEntryStatus(t->entry_.data());
          std::string where = "attributes " + std::to_string(t->attributes_) + ", failed call " +
                              std::to_string(failed);
          std::string at = lading_test::ReadText(t->destination_);
          std::string work = lading_test::ReadText(t->workFile_);
          // A file waiting to be replaced at the restart loses read-only on purpose: the
          // rename then could not replace it.
          if (at == "old" && status != lading::StatusAtRestart) {
            EXPECT_EQ(GetFileAttributesA(t->destination_.c_str()) & kKept, t->attributes_ & kKept)
                << where;
          }
          if (status == lading::StatusReplaced) {
            EXPECT_EQ(at, "new") << where;
            EXPECT_EQ(work, "<none>") << where;
          } else if (status == lading::StatusAtRestart) {
            EXPECT_EQ(at, "old") << where;
            EXPECT_EQ(work, "new") << where;
          } else {
            ASSERT_EQ(status, lading::StatusFailed) << where;
            EXPECT_EQ(work, "new") << where;
            if (at != "old") EXPECT_STREQ(t->workBuffer_, "") << where << ": only copy";
          }
        },
        this);
    EXPECT_GE(calls, 3u);
  }
  SetFileAttributesA(destination_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The destination is in use, so its delete fails; the new file has the old one's bytes, so
// the destination is found equal and simply stays. Clearing read-only for the delete cleared
// hidden and system too: the file that stays must get all of them back.
TEST_F(ReplaceWalkUnderWindows, AFileWhoseDeleteFailsKeepsItsAttributes) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (DWORD attributes : {DWORD{FILE_ATTRIBUTE_READONLY}, kKept}) {
    Prepare(attributes, "old");
    // Calls: the rename that finds the name taken, the attribute look-up, clearing read-only,
    // then the delete.
    lading::FailCall(FaultSite::File, 4, ERROR_SHARING_VIOLATION);
    lading::ReplaceNow(entry_.data(), workBuffer_);
    EXPECT_TRUE(lading::FaultHappened(FaultSite::File));
    EXPECT_EQ(lading::FileEntryStatus(entry_.data()), lading::StatusReplaced) << attributes;
    EXPECT_EQ(lading_test::ReadText(destination_), "old") << attributes;
    EXPECT_EQ(lading_test::ReadText(workFile_), "<none>") << attributes;
    EXPECT_EQ(GetFileAttributesA(destination_.c_str()) & kKept, attributes) << attributes;
    lading::ResetFaults();
  }
  SetFileAttributesA(destination_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
