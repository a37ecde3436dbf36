// Fault injection through the table of system calls: a planned failure hits exactly the call it
// names, with the error it names, and the walk visits every call of an operation once; a test
// can put its own function into an entry of the table and take it out again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "temp_folder.h"
#include "platform/system_calls.h"

namespace lading {
namespace {

// Checks the fault-injection layer. FailCall plans for one numbered call at a site (File, Registry
// or Memory) to fail with a given error, and FaultHappened and CountedCalls report what happened
// afterwards. WalkFaults reruns an operation once clean and then once for each counted call with
// that call failing. The fixture writes a six-byte data.bin into a temporary folder, then resets
// faults again so that creating the file leaves no count or plan behind. TearDown restores the
// table of system calls, since one test swaps an entry of it, then removes the files the tests can
// leave.
class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFaults();
    folder_ = lading_test::MakeTempFolder("fault");
    ASSERT_FALSE(folder_.empty());
    path_ = folder_ + "data.bin";
    FileHandle f = CreateFileForWrite(path_.c_str());
    WriteAll(f, "abcdef", 6);
    CloseFile(&f);
    ResetFaults();
  }
  void TearDown() override {
    // The real calls are restored before cleanup, so the removals below do not run through an
    // entry a test swapped in.
    RestoreSystemCalls();
    ResetFaults();
    unlink(path_.c_str());
    unlink((folder_ + "renamed.bin").c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_, path_;
};

TEST_F(FaultInjection, ThePlannedCallFailsWithItsErrorAndNoOther) {
  // Only the second file call is planned to fail, with a sharing violation.
  FailCall(FaultSite::File, 2, file_error::kSharingViolation);
  FileHandle first = OpenExistingFile(path_.c_str(), OpenMode::ReadShared);
  EXPECT_TRUE(IsValidFile(first));
  // The first open was not the planned call, so no fault has happened yet.
  EXPECT_FALSE(FaultHappened(FaultSite::File));
  FileHandle second = OpenExistingFile(path_.c_str(), OpenMode::ReadShared);
  EXPECT_FALSE(IsValidFile(second));
  EXPECT_EQ(LastFileError(), file_error::kSharingViolation);
  EXPECT_TRUE(FaultHappened(FaultSite::File));
  FileHandle third = OpenExistingFile(path_.c_str(), OpenMode::ReadShared);
  // The plan fails just one call: the third open succeeds again. The count of 3 includes the call
  // that failed.
  EXPECT_TRUE(IsValidFile(third));
  EXPECT_EQ(CountedCalls(FaultSite::File), 3u);
  CloseFile(&first);
  CloseFile(&third);
}

TEST_F(FaultInjection, EveryKindOfCallReportsItsFailure) {
  struct Case {
    const char* call;
    bool (*failsWhenPlanned)(const std::string& folder, const std::string& path);
  };
  // Each case returns true only if the call reported a failure. Lambdas without captures convert
  // to the plain function pointer the struct holds.
  const Case cases[] = {
      {"CreateFileForWrite",
       [](const std::string& f, const std::string&) {
         return !IsValidFile(CreateFileForWrite((f + "/new.bin").c_str()));
       }},
      {"RemoveFile", [](const std::string&, const std::string& p) { return !RemoveFile(p.c_str()); }},
      {"RenameFile",
       [](const std::string& f, const std::string& p) {
         return !RenameFile(p.c_str(), (f + "/renamed.bin").c_str());
       }},
      {"ReadFileAttributes",
       [](const std::string&, const std::string& p) {
         u32 a = 0;
         return !ReadFileAttributes(p.c_str(), &a);
       }},
      {"WriteFileAttributes",
       [](const std::string&, const std::string& p) {
         return !WriteFileAttributes(p.c_str(), kAttributeNormal);
       }},
      {"CreateFolder",
       [](const std::string& f, const std::string&) { return !CreateFolder((f + "/sub").c_str()); }},
      {"SetCurrentFolder",
       [](const std::string& f, const std::string&) { return !SetCurrentFolder(f.c_str()); }},
      {"FindFirstMatch",
       [](const std::string& f, const std::string&) {
         return !FindFirstMatch((f + "/*.bin").c_str(), nullptr, nullptr);
       }},
      {"FileExists", [](const std::string&, const std::string& p) { return !FileExists(p.c_str()); }},
      {"RemoveFolder",
       [](const std::string& f, const std::string&) {
         // mkdir is a direct POSIX call and is not counted, so the planned first call is
         // RemoveFolder. The case also requires that the folder still exists and can be removed
         // afterwards.
         mkdir((f + "/empty").c_str(), 0755);
         bool failed = !RemoveFolder((f + "/empty").c_str());
         struct stat st;
         return failed && stat((f + "/empty").c_str(), &st) == 0 && rmdir((f + "/empty").c_str()) == 0;
       }},
      {"FindFirstMatchName",
       [](const std::string& f, const std::string&) {
         // The buffer starts out non-empty, so the case can check that a failed call leaves an
         // empty name rather than stale text.
         char name[16] = "stale";
         return !FindFirstMatchName((f + "/*.bin").c_str(), name, sizeof name) && name[0] == 0;
       }},
      {"ShortPathName",
       [](const std::string&, const std::string& p) {
         char shortPath[kPathCapacity];
         return !ShortPathName(p.c_str(), shortPath, sizeof shortPath);
       }},
  };
  for (const Case& c : cases) {
    // The plan is renewed for every case, so the first counted call made inside each lambda is the
    // one that fails.
    FailCall(FaultSite::File, 1, file_error::kAccessDenied);
    EXPECT_TRUE(c.failsWhenPlanned(folder_, path_)) << c.call;
    EXPECT_EQ(LastFileError(), file_error::kAccessDenied) << c.call;
    // The plan has already been used up, so this FileExists is a real check that data.bin was not
    // removed or renamed by the failed call.
    EXPECT_TRUE(FileExists(path_.c_str())) << c.call << " must not have acted";
  }
  rmdir((folder_ + "sub").c_str());
}

TEST_F(FaultInjection, ReadsWritesAndCloseFailOnAnOpenFile) {
  FileHandle f = OpenExistingFile(path_.c_str(), OpenMode::ReadWriteShared);
  ASSERT_TRUE(IsValidFile(f));
  char buffer[6];
  FailCall(FaultSite::File, 1, 23);
  EXPECT_EQ(ReadSome(f, buffer, 6), -1);
  FailCall(FaultSite::File, 1, 23);
  EXPECT_EQ(WriteAll(f, "x", 1), WriteResult::Failed);
  FailCall(FaultSite::File, 1, 23);
  EXPECT_FALSE(SeekFile(f, 0));
  FailCall(FaultSite::File, 1, 23);
  // FileSize reports a failure as 0xFFFFFFFF, not as a size of 0.
  EXPECT_EQ(FileSize(f), 0xFFFFFFFFu);
  FailCall(FaultSite::File, 1, 23);
  EXPECT_FALSE(CloseFile(&f));
  // The failed close still released the handle.
  EXPECT_FALSE(IsValidFile(f));
}

TEST_F(FaultInjection, NewCallsWorkWithoutAPlan) {
  char name[16];
  // With data.bin as the only .bin file in the folder, the first match's bare name is copied into
  // the buffer.
  ASSERT_TRUE(FindFirstMatchName((folder_ + "/*.bin").c_str(), name, sizeof name));
  EXPECT_STREQ(name, "data.bin");
  char shortPath[kPathCapacity];
  ASSERT_TRUE(ShortPathName(path_.c_str(), shortPath, sizeof shortPath));
  // In this native build, the short path returned is the path itself.
  EXPECT_EQ(std::string(shortPath), path_);
  // A four-byte buffer cannot hold the path, so the call reports failure.
  EXPECT_FALSE(ShortPathName(path_.c_str(), shortPath, 4)) << "a name that does not fit";
  ASSERT_TRUE(CreateFolder((folder_ + "/sub").c_str()));
  EXPECT_TRUE(RemoveFolder((folder_ + "/sub").c_str()));
  EXPECT_FALSE(IsExistingFolder((folder_ + "/sub").c_str()));
}

TEST_F(FaultInjection, RegistryCallsCountApartFromFileCalls) {
  // The second registry call is planned to fail, with error 5.
  FailCall(FaultSite::Registry, 2, 5);
  RegistryKey key = OpenRegistryKey(RegistryRoot::LocalMachine, "Software");
  EXPECT_EQ(key, nullptr);  // native builds have no registry
  // FileExists is a file call, so it leaves the registry count unchanged. WriteIniText then
  // becomes the second registry call and takes the planned failure.
  EXPECT_FALSE(FileExists((folder_ + "none").c_str()));
  EXPECT_FALSE(WriteIniText("x.ini", "s", "k", "v"));
  EXPECT_TRUE(FaultHappened(FaultSite::Registry));
  EXPECT_EQ(CountedCalls(FaultSite::Registry), 2u);
}

TEST_F(FaultInjection, AMemoryRequestFailsLikeAnExhaustedHeap) {
  // Allocate and AllocateZeroed share one count, so AllocateZeroed is the second memory call and
  // fails.
  FailCall(FaultSite::Memory, 2, 1);
  void* first = Allocate(16);
  void* second = AllocateZeroed(16);
  void* third = Allocate(16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_TRUE(FaultHappened(FaultSite::Memory));
  EXPECT_EQ(CountedCalls(FaultSite::Memory), 3u);
  EXPECT_EQ(CountedCalls(FaultSite::File), 0u) << "memory counts apart";
  // Release sets the caller's pointer to null, as the check on first shows.
  Release(first);
  Release(third);
  EXPECT_EQ(first, nullptr);
}

// A test's own function in an entry of the table replaces the real call for every caller, and
// RestoreSystemCalls puts the real call back.
TEST_F(FaultInjection, AnEntryOfTheTableCanBeSwappedAndRestored) {
  // The vector is static because the lambda has no captures, which it needs in order to convert to
  // a function pointer for the table. A static can still be reached without a capture.
  static std::vector<std::string> removed;
  removed.clear();
  gSystemCalls.removeFile = [](const char* path) {
    removed.push_back(path);
    return true;
  };
  EXPECT_TRUE(RemoveFile(path_.c_str()));
  // The file remains, which shows the swapped entry ran and the real removal did not.
  EXPECT_TRUE(FileExists(path_.c_str())) << "the swapped entry ran, not the real call";
  EXPECT_EQ(removed, std::vector<std::string>{path_});
  // A plan still applies in front of a swapped entry.
  FailCall(FaultSite::File, 1, file_error::kAccessDenied);
  // The planned failure returns before the swapped entry runs, so removed stays at one path.
  EXPECT_FALSE(RemoveFile(path_.c_str()));
  EXPECT_EQ(removed.size(), 1u);
  RestoreSystemCalls();
  EXPECT_TRUE(RemoveFile(path_.c_str()));
  EXPECT_FALSE(FileExists(path_.c_str()));
}

TEST_F(FaultInjection, WalkRunsOnceCleanThenFailsEachCallInTurn) {
  // The walk's context collects, for each run, the number of the call that failed and whether the
  // read and close both succeeded.
  struct Walk {
    std::string path;
    std::vector<u32> failedCalls;
    std::vector<bool> copied;
  } walk{path_, {}, {}};
  // Three file calls: open, read, close.
  u32 count = WalkFaults(
      FaultSite::File, file_error::kAccessDenied,
      [](void* context, u32 failedCall) {
        Walk* w = static_cast<Walk*>(context);
        FileHandle f = OpenExistingFile(w->path.c_str(), OpenMode::ReadShared);
        char buffer[6];
        bool read = ReadExact(f, buffer, 6);
        bool closed = CloseFile(&f);
        w->failedCalls.push_back(failedCall);
        w->copied.push_back(read && closed);
      },
      &walk);
  // The count is the number of file calls in a clean run. Failed call 0 is that clean run, and it
  // is the only run whose copy succeeds.
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(walk.failedCalls, (std::vector<u32>{0, 1, 2, 3}));
  EXPECT_EQ(walk.copied, (std::vector<bool>{true, false, false, false}));
  // A count of 0 after the walk shows that WalkFaults reset the counts and left no failure
  // planned.
  EXPECT_EQ(CountedCalls(FaultSite::File), 0u);  // the walk leaves nothing planned
}

}  // namespace
}  // namespace lading
