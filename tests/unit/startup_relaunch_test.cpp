// The temporary copy of the setup program: its name, exactly which bytes it holds, the command
// lines that start it (read back by the command-line parser), and which entries wait for the
// continuation after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "package_test_support.h"

#include "startup/command_line.h"
#include "startup/continuation.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/text.h"
#include "startup/relaunch_copy.h"

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::u32;

// Lists the names in the folder that begin with _inst, sorted. A check thus sees every copy
// whatever its number and compares lists in a fixed order.
std::vector<std::string> CopiesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) {
    std::string name = item.path().filename().string();
    if (name.rfind("_inst", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A package whose records take more than one block of the copy loop, with an empty record and
// an unknown one that the walk passes over, and a payload that must not be copied.
PackageParts LargePackage() {
  // Both new records go in after the first one. The second insert lands before the first, so the
  // 70000-byte record comes right after the first record and the empty one follows it.
  PackageParts p = BasicPackage();
  p.records.insert(p.records.begin() + 1, EncodeChunk(0x4242, Bytes{}));
  p.records.insert(p.records.begin() + 1, EncodeChunk(0x4343, Bytes(70000, 0x5A)));
  // This payload is what the copy must leave out.
  p.payload = Bytes(5000, 0xA5);
  return p;
}

class TemporaryCopyTest : public ::testing::Test {
 protected:
  // The global install state is reset so packageWindow starts empty. folder_ is used ending in its
  // separator, since source_ and the expected copy names are joined straight onto it.
  void SetUp() override {
    lading::ResetInstallState(&lading::gState);
    folder_ = MakeTempFolder("relaunch");
    ASSERT_FALSE(folder_.empty());
    source_ = folder_ + "setup.exe";
  }
  // Faults a test injected are cleared, and any package window still held is released, before the
  // folder and every copy in it are removed.
  void TearDown() override {
    lading::ResetFaults();
    lading::Release(lading::gState.packageWindow);
    fs::remove_all(folder_);
  }

 public:
  // With length 0 the copy's extent is found from the package itself, as the first test shows. The
  // chosen path lands in copy_.
  bool Copy(u32 length) {
    return lading::MakeTemporaryCopy(folder_.c_str(), source_.c_str(), length, copy_);
  }

  std::string folder_, source_;
  char copy_[lading::kPathCapacity] = "";
};

// Length 0 copies every byte before the payload: the whole built file less its 5000 payload bytes.
// The package window taken for that walk must be released again afterwards.
TEST_F(TemporaryCopyTest, HoldsEverythingUpToThePayloadSizeField) {
  PackageParts parts = LargePackage();
  Bytes setup = parts.Build();
  WriteWholeFile(source_, setup);
  ASSERT_TRUE(Copy(0));
  EXPECT_EQ(std::string(copy_), folder_ + "_inst1.exe");
  Bytes expected(setup.begin(), setup.end() - static_cast<long>(parts.payload.size()));
  EXPECT_EQ(ReadWholeFile(copy_), expected);
  EXPECT_EQ(lading::gState.packageWindow, nullptr);
}

// _inst1 and _inst2 already exist, so the copy becomes _inst3 and neither is overwritten. An
// explicit length of 1500 copies exactly that many bytes.
TEST_F(TemporaryCopyTest, TakesTheFirstFreeNumberAndLeavesOthersAlone) {
  WriteWholeFile(source_, LargePackage().Build());
  WriteWholeFile(folder_ + "_inst1.exe", Bytes{1});
  WriteWholeFile(folder_ + "_inst2.exe", Bytes{2});
  ASSERT_TRUE(Copy(1500));
  EXPECT_EQ(std::string(copy_), folder_ + "_inst3.exe");
  EXPECT_EQ(ReadWholeFile(copy_).size(), 1500u);
  EXPECT_EQ(ReadWholeFile(folder_ + "_inst1.exe"), Bytes{1});
  EXPECT_EQ(ReadWholeFile(folder_ + "_inst2.exe"), Bytes{2});
}

TEST_F(TemporaryCopyTest, FailsWithoutLeavingACopy) {
  Bytes good = LargePackage().Build();
  Bytes lengthPastEnd = good;
  // The first record's length field, just after the magic, made to reach past the file.
  lading::WriteU32(lengthPastEnd.data() + 1020 + lading::kMagicSize + 4, 0x7FFFFFF0u);
  Bytes noSizeField = good;
  // Dropping the payload and two bytes more leaves the size field before the payload incomplete.
  noSizeField.resize(good.size() - LargePackage().payload.size() - 2);
  struct Case {
    const char* what;
    Bytes setup;
    u32 length;
  } cases[] = {
      {"no magic", Bytes(5000, 0xCC), 0},
      {"a record runs past the end", lengthPastEnd, 0},
      {"the payload size field is cut", noSizeField, 0},
      {"the file is shorter than asked", Bytes(100, 1), 200},
  };
  // No _inst file may remain after any failing case. At the end the setup file itself is removed,
  // and a missing source must fail the same way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(source_, c.setup);
    EXPECT_FALSE(Copy(c.length));
    EXPECT_TRUE(CopiesIn(folder_).empty());
  }
  fs::remove(source_);
  EXPECT_FALSE(Copy(0));
  EXPECT_TRUE(CopiesIn(folder_).empty());
}

// Every file call and every allocation of the copy fails in turn: the copy is either whole or
// not there at all, never a cut program that Windows would start, and the setup file is left
// as it was.
TEST_F(TemporaryCopyTest, AnyFailedCallLeavesNoCopyBehind) {
  PackageParts parts = LargePackage();
  const Bytes setup = parts.Build();
  WriteWholeFile(source_, setup);
  const Bytes expected(setup.begin(), setup.end() - static_cast<long>(parts.payload.size()));
  // The callback takes no captures, so the fixture, the expected bytes, the untouched setup and
  // the count of finished copies reach it through the context pointer.
  struct Walk {
    TemporaryCopyTest* test;
    const Bytes* expected;
    const Bytes* setup;
    u32 made;
  } walk{this, &expected, &setup, 0};
  for (lading::FaultSite site : {lading::FaultSite::File, lading::FaultSite::Memory}) {
    SCOPED_TRACE(site == lading::FaultSite::File ? "file calls" : "allocations");
    walk.made = 0;
    // WalkFaults runs the callback once for each call of the chosen kind, failing that call with
    // kAccessDenied, and returns how many calls it saw.
    u32 calls = lading::WalkFaults(
        site, lading::file_error::kAccessDenied,
        [](void* context, u32 failedCall) {
          Walk* w = static_cast<Walk*>(context);
          SCOPED_TRACE("failed call " + std::to_string(failedCall));
          bool made = w->test->Copy(0);
          std::vector<std::string> copies = CopiesIn(w->test->folder_);
          // A finished copy must be the only _inst file and hold exactly the expected bytes. It is
          // then removed so the next round again gets number 1.
          if (made) {
            ++w->made;
            ASSERT_EQ(copies, std::vector<std::string>{"_inst1.exe"});
            EXPECT_EQ(ReadWholeFile(w->test->copy_), *w->expected);
            fs::remove(w->test->copy_);
          } else {
            EXPECT_TRUE(copies.empty());
          }
          // Whichever call failed, the setup file must keep every byte.
          EXPECT_EQ(ReadWholeFile(w->test->source_), *w->setup);
        },
        &walk);
    // Files: create, open, seek, reads and writes, closes; memory: the package's header
    // window and the copy block. Besides the run without a failure, only a failed close of the
    // setup file (after everything was read) leaves a copy, and that one is whole.
    EXPECT_GE(calls, site == lading::FaultSite::File ? 8u : 2u);
    EXPECT_GE(walk.made, 1u);
    EXPECT_LE(walk.made, 2u);
  }
}

// The copy path contains blanks, so the quoting in every command line is exercised.
const char* const kCopy = "C:\\Documents and Settings\\me\\Temp\\_inst2.exe";

// What the copy's own start-up reads from what follows its quoted name.
lading::InstallState ReadByTheCopy(const char* line, char* own) {
  // Skips the quoted copy name (its length plus two quotes) and parses the rest as the copy's
  // start-up would. Because sourcePath points at own, /S overwrites own with the path it carries;
  // without /S, own keeps its value.
  lading::InstallState state;
  lading::ResetInstallState(&state);
  state.sourcePath = own;
  lading::ParseCommandLine(&state, line + strlen(kCopy) + 2);
  return state;
}

// The switches that this run was given, as ParseCommandLine leaves them.
struct RunSwitches {
  // The defaults match the state before any switch: interactive, launch on, everything else off or
  // empty. A default RunSwitches therefore adds nothing to the line.
  lading::u8 mode = lading::kInteractive;
  bool exitCodes = false, force = false, launch = true, ignoreErrors = false;
  const char* log = "";
  const char* folder = "";
};

TEST(RelaunchCommandLines, TheCopyFromTheMediumGetsEverySwitchOfThisRun) {
  const char* source = "D:\\My Disc\\setup.exe";
  // Every relaunch line starts with the quoted copy, /S with the quoted setup path, and /DEL. Each
  // case appends the switches of its run, and the copy must parse them back to the same values.
  const std::string head = std::string("\"") + kCopy + "\" /S\"D:\\My Disc\\setup.exe\" /DEL";
  struct Case {
    const char* what;
    RunSwitches run;
    const char* tail;
  } cases[] = {
      {"no switches", {}, ""},
      {"quiet, installer exit codes", {lading::kQuiet, true}, " /Q /E"},
      {"passive", {lading::kPassive}, " /P"},
      {"force, no launch, ignore damaged data",
       {lading::kInteractive, false, true, false, true}, " /F /N /R"},
      {"a folder and a log with blanks, dashes and slashes",
       {lading::kQuiet, false, false, true, false, "C:\\logs -x\\my setup.log",
        "C:\\Program Files\\My-App /2"},
       " /Q /L \"C:\\logs -x\\my setup.log\" /I \"C:\\Program Files\\My-App /2\""},
      {"a folder that ends with its separator",
       {lading::kInteractive, false, false, true, false, "", "E:\\"}, " /I \"E:\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lading::InstallState run;
    lading::ResetInstallState(&run);
    run.unattendedMode = c.run.mode;
    run.installerExitCodes = c.run.exitCodes;
    run.forceRegister = c.run.force;
    run.launchApplication = c.run.launch;
    run.ignoreDataErrors = c.run.ignoreErrors;
    lading::CopyText(run.logPath, c.run.log, lading::kPathCapacity);
    lading::CopyText(run.folderOverride, c.run.folder, lading::kPathCapacity);
    char line[4 * lading::kPathCapacity];
    ASSERT_TRUE(lading::RelaunchCommandLine(line, sizeof line, kCopy, source, &run));
    EXPECT_EQ(std::string(line), head + c.tail);
    char own[lading::kPathCapacity] = "C:\\own.exe";
    lading::InstallState copy = ReadByTheCopy(line, own);
    EXPECT_STREQ(own, source);
    EXPECT_TRUE(copy.deleteSelf);
    EXPECT_EQ(copy.resumeLanguage, 0);
    EXPECT_EQ(copy.unattendedMode, c.run.mode);
    EXPECT_EQ(copy.installerExitCodes, c.run.exitCodes);
    EXPECT_EQ(copy.forceRegister, c.run.force);
    EXPECT_EQ(copy.launchApplication, c.run.launch);
    EXPECT_EQ(copy.ignoreDataErrors, c.run.ignoreErrors);
    EXPECT_STREQ(copy.logPath, c.run.log);
    // folderOverride must match exactly. That includes E:\, whose backslash stands right before
    // the closing quote and must not swallow it.
    EXPECT_STREQ(copy.folderOverride, c.run.folder);
  }
}

// The continuation line carries /B with the language index plus one, so 0 gives /B1 and 15 gives
// /B16. Then come /DEL, /N when the application is not launched, and /I only for a non-empty
// folder. nullptr and "" both leave /I out.
TEST(RelaunchCommandLines, TheContinuationGetsItsLanguageAndFolder) {
  struct Case {
    const char* expected;
    lading::i32 language;
    bool launch;
    const char* folder;
  } cases[] = {
      {"\"C:\\Documents and Settings\\me\\Temp\\_inst2.exe\" /B1 /DEL", 0, true, nullptr},
      {"\"C:\\Documents and Settings\\me\\Temp\\_inst2.exe\" /B3 /DEL /N", 2, false, ""},
      {"\"C:\\Documents and Settings\\me\\Temp\\_inst2.exe\" /B16 /DEL", 15, true, nullptr},
      {"\"C:\\Documents and Settings\\me\\Temp\\_inst2.exe\" /B2 /DEL /N /I \"D:\\Chosen -1\\\"",
       1, false, "D:\\Chosen -1\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char line[4 * lading::kPathCapacity];
    ASSERT_TRUE(lading::ContinuationCommandLine(line, sizeof line, kCopy, c.language, c.launch,
                                                c.folder));
    EXPECT_STREQ(line, c.expected);
    char own[lading::kPathCapacity] = "C:\\own.exe";
    lading::InstallState copy = ReadByTheCopy(line, own);
    EXPECT_TRUE(copy.deleteSelf);
    EXPECT_EQ(copy.resumeLanguage, c.language + 1);
    EXPECT_EQ(copy.launchApplication, c.launch);
    EXPECT_STREQ(copy.folderOverride, c.folder ? c.folder : "");
    // This line has no /S, so own keeps its value.
    EXPECT_STREQ(own, "C:\\own.exe");
  }
}

// The buffer holds 40 chars, and a line that would not fit is refused. A copy and source that fit
// on their own are refused once a folder adds /I and its quoted path.
TEST(RelaunchCommandLines, ALineThatDoesNotFitIsRefused) {
  lading::InstallState run;
  lading::ResetInstallState(&run);
  char line[40];
  EXPECT_FALSE(lading::RelaunchCommandLine(line, sizeof line, "C:\\Temp\\_inst1.exe",
                                           "D:\\a rather long folder\\setup.exe", &run));
  EXPECT_TRUE(lading::RelaunchCommandLine(line, sizeof line, "C:\\T\\_inst1.exe", "D:\\s.exe",
                                          &run));
  lading::CopyText(run.folderOverride, "C:\\Program Files", lading::kPathCapacity);
  EXPECT_FALSE(lading::RelaunchCommandLine(line, sizeof line, "C:\\T\\_inst1.exe", "D:\\s.exe",
                                           &run));
  EXPECT_FALSE(lading::ContinuationCommandLine(
      line, sizeof line, "C:\\a long temporary folder\\_inst1.exe", 0, false, nullptr));
  EXPECT_TRUE(
      lading::ContinuationCommandLine(line, sizeof line, "C:\\T\\_inst1.exe", 0, false, nullptr));
  EXPECT_FALSE(lading::ContinuationCommandLine(line, sizeof line, "C:\\T\\_inst1.exe", 0, false,
                                               "C:\\Program Files\\Example"));
}

TEST(RelaunchCommandLines, AFolderTooLongForRunOnceIsLeftOutNotTheContinuation) {
  const std::string copy = "C:\\Documents and Settings\\me\\Temp\\_inst1.exe";
  const std::string fits = "D:\\" + std::string(150, 'f');
  const std::string tooLong = "D:\\" + std::string(230, 'l');
  // kRunOnceCommandCapacity bounds the line. A 153-character folder still fits, while a
  // 233-character one is dropped together with its /I and the rest of the line stays. A copy path
  // that alone is too long fails the whole line.
  char line[lading::kRunOnceCommandCapacity];
  ASSERT_TRUE(lading::ContinuationRunOnceLine(line, copy.c_str(), 0, false, fits.c_str()));
  EXPECT_EQ(std::string(line), "\"" + copy + "\" /B1 /DEL /N /I \"" + fits + "\"");
  ASSERT_TRUE(lading::ContinuationRunOnceLine(line, copy.c_str(), 0, false, tooLong.c_str()));
  EXPECT_EQ(std::string(line), "\"" + copy + "\" /B1 /DEL /N");
  const std::string copyTooLong = "C:\\" + std::string(250, 't') + "\\_inst1.exe";
  EXPECT_FALSE(lading::ContinuationRunOnceLine(line, copyTooLong.c_str(), 0, false, nullptr));
}

TEST(Continuation, WhichEntriesWaitForIt) {
  using namespace lading;
  // An entry marked RunAfterRestart waits only when it also has a phase. RunAtSetupEnd alone, and
  // RunOnRequest with RunAsDocument, wait without it.
  struct Case {
    u32 flags;
    bool waits;
  } cases[] = {
      {0, false},
      {RunAfterRestart, false},  // no phase: never run
      {RunAfterFilesInstalled, false},
      {RunAfterFilesInstalled | RunAfterRestart, true},
      {RunOnFinishPage, false},
      {RunOnFinishPage | RunAfterRestart | RunAndWait, true},
      {RunAtSetupEnd, true},
      {RunOnRequest | RunAsDocument, true},
      {0x05000000u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(RunsInContinuation(c.flags), c.waits);
  }
}

}  // namespace
}  // namespace lading_test
