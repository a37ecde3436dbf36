// A whole installation of a small real package with each single file call, each single
// registry call, and then each single memory request failing in turn: every run ends with a
// documented outcome, leaves no work file behind (apart from one waiting for the restart, or
// the one copy kept after a failed final rename), and never loses or damages a file that was
// there before.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "e2e_package.h"
#include "install/extraction/install_silently.h"
#include "install_extract_loaded.h"
#include "install_support.h"
#include "temp_folder.h"
#include "formats/package_format.h"
#include "platform/fault_injection.h"
#include "uninstaller_log_read_back.h"

namespace {

using lading::FaultSite;
using lading::gState;
using lading_test::PackageFile;
using lading_test::ReadWholeText;

constexpr char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void ListFiles(const std::string& folder, std::vector<std::string>* out) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ListFiles(folder + name + "\\", out);
    else
      out->push_back(folder + name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
}

// The outcomes an installation of files can end with (section-7 indices, 1000 for a Windows
// error).
const std::set<int> kDocumentedOutcomes = {0, 5, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 31, 35, 1000};

class InstallationFaultWalk : public lading_test::LoadedPackage {
 protected:
  void SetUp() override {
    LoadedPackage::SetUp();
    work_ = lading_test::MakeTempFolder("walk");
    target_ = work_ + "app\\";
    elsewhere_ = work_ + "shared\\";
    package_.product = "Lading Walk " + std::to_string(GetCurrentProcessId());
    package_.folder = target_.substr(0, target_.size() - 1);
    package_.languageFlags = lading::RegisterForRemoval | lading::RecordFolderInRegistry;
    package_.folderKey = "Software\\Lading Walk " + std::to_string(GetCurrentProcessId());
    package_.folderValue = "Folder";
    PackageFile bz{"bin\\b.dll", std::string(40000, 'b') + "end"};
    bz.method = lading::writer::Method::Bzip2;
    PackageFile readOnly{"c.txt", "read only"};
    readOnly.fileOptions = lading::ReadOnlyAfterInstall;
    PackageFile kept{"keep.ini", "from the package"};
    kept.flags = lading::OnlyIfAbsent;
    PackageFile shared{"s.dll", "shared library"};
    shared.flags = lading::SharedFile;
    shared.destinationKind = lading::DestinationCustom;
    shared.customFolder = elsewhere_;
    PackageFile external{"extra.txt", ""};
    external.flags = lading::ExternalFile;
    package_.files = {{"a.txt", "alpha"}, bz, readOnly, {"old.txt", "new data"}, kept, shared, external,
                   {"empty.txt", ""}};
    setup_ = lading_test::WriteSetupProgram(package_, work_);
    HKEY key;  // there on Windows, missing in a fresh Wine prefix
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    lading_test::WriteText(work_ + "extra.txt", "external");
  }
  void TearDown() override {
    CleanRegistry();
    LoadedPackage::TearDown();
  }
  void CleanRegistry() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, (elsewhere_ + "s.dll").c_str());
      RegCloseKey(key);
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstallKey + package_.product).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, package_.folderKey.c_str());
  }

 public:  // used by the walks
  // The files that are there before each installation: one it replaces, one it must keep,
  // and a file that happens to have the first work file's name.
  void Prepare() { Prepare(setup_); }
  void Prepare(const std::string& setup) {
    lading::ResetFaults();  // the run plans its failure once the package is loaded
    lading_test::RemoveFolderTree(target_);
    lading_test::RemoveFolderTree(elsewhere_);
    CleanRegistry();
    CreateDirectoryA(target_.c_str(), nullptr);
    lading_test::WriteText(target_ + "old.txt", "old data");
    lading_test::WriteText(target_ + "keep.ini", "the user's");
    lading_test::WriteText(target_ + "a.$$A", "foreign");
    ASSERT_TRUE(Load(setup));
  }

  // The uninstaller as the uninstaller itself reads it: after a whole installation its log
  // holds every installation's group; after a failed one, exactly what was there before (the
  // earlier installation's log when the uninstaller is reused) and no Uninstall key.
  void CheckUninstaller(const std::string& where, lading::u32 groupsBefore) {
    bool whole = gState.outcomeCode == 0 && gState.restartNeeded == 0;
    lading_test::LogReadBack log = lading_test::ReadLogBack(target_ + "uninstall.exe", target_);
    std::string uninstallKey = kUninstallKey + package_.product;
    if (whole) {
      ASSERT_EQ(log.state, lading::LogState::Readable) << where;
      EXPECT_EQ(log.groups, groupsBefore + 1) << where;
      EXPECT_EQ(log.paths.size(), log.groups * package_.files.size()) << where;
      EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, uninstallKey, "UninstallString"),
                target_ + "uninstall.exe" + '\0')
          << where;
    } else if (gState.outcomeCode != 0) {
      if (groupsBefore > 0) {
        ASSERT_EQ(log.state, lading::LogState::Readable) << where << ": the earlier log is lost";
        EXPECT_EQ(log.groups, groupsBefore) << where;
      }
      EXPECT_EQ(lading_test::RegistryValue(HKEY_LOCAL_MACHINE, uninstallKey, "DisplayName"),
                "<none>")
          << where;
    }
  }

  void Check(const std::string& where) {
    int outcome = gState.outcomeCode;
    bool waits = gState.restartNeeded != 0;
    EXPECT_TRUE(kDocumentedOutcomes.count(outcome)) << where << ": outcome " << outcome;
    EXPECT_FALSE(gState.copyStarted) << where;
    EXPECT_EQ(ReadWholeText(target_ + "keep.ini"), "the user's") << where;
    EXPECT_EQ(ReadWholeText(target_ + "a.$$A"), "foreign") << where;
    std::string old = lading_test::ReadText(target_ + "old.txt");
    std::vector<std::string> files;
    ListFiles(work_, &files);
    std::vector<std::string> workFiles;
    for (const std::string& f : files)
      if (f.find(".$$") != std::string::npos && f != target_ + "a.$$A") workFiles.push_back(f);
    if (old == "<none>") {
      // The old file was deleted and the new one could not take its name: the work file is
      // the one copy left, kept and reported with outcome 22.
      EXPECT_EQ(outcome, 22) << where;
      ASSERT_EQ(workFiles.size(), 1u) << where;
      EXPECT_EQ(ReadWholeText(workFiles[0]), "new data") << where;
    } else {
      EXPECT_TRUE(old == "old data" || old == "new data") << where << ": " << old;
      // A replaced file deleted before its work file could take the name: the work file is
      // the one copy left, kept and reported with outcome 22.
      bool keptCopy = outcome == 22 && workFiles.size() == 1;
      if (!waits && !keptCopy) EXPECT_TRUE(workFiles.empty()) << where << ": " << workFiles[0];
    }
    if (outcome == 0 && !waits) {
      for (const PackageFile& f : package_.files) {
        if (f.flags & (lading::OnlyIfAbsent | lading::ExternalFile)) continue;
        std::string path = (f.destinationKind == lading::DestinationCustom ? elsewhere_ : target_) + f.name;
        EXPECT_TRUE(ReadWholeText(path) == f.content) << where << ": " << f.name;
      }
      EXPECT_EQ(ReadWholeText(target_ + "extra.txt"), "external") << where;
    }
  }

  std::string work_, target_, elsewhere_, setup_, first_;
  lading_test::TestPackage package_;
};

TEST_F(InstallationFaultWalk, AnyFailedFileCallEndsWithADocumentedOutcomeAndLosesNothing) {
  lading::u32 calls = lading::WalkFaults(
      FaultSite::File, ERROR_ACCESS_DENIED,
      [](void* context, lading::u32 failed) {
        auto* t = static_cast<InstallationFaultWalk*>(context);
        t->Prepare();
        lading::FailCall(FaultSite::File, failed, ERROR_ACCESS_DENIED);
        lading::InstallSilently();
        if (failed == 0) {
          EXPECT_EQ(gState.outcomeCode, 0);
          EXPECT_EQ(gState.restartNeeded, 0);
        }
        t->Check("failed file call " + std::to_string(failed));
        t->CheckUninstaller("failed file call " + std::to_string(failed), 0);
        t->Unload();
      },
      this);
  EXPECT_GE(calls, 100u);
}

// The second installation of a package that reuses its uninstaller writes its header over
// the first one's end record: whatever single call fails, the first log must still read.
TEST_F(InstallationFaultWalk, AFailedSecondInstallationKeepsTheFirstLog) {
  first_ = setup_;  // writes the uninstaller with the first log
  package_.languageFlags |= lading::ReuseUninstaller;
  setup_ = lading_test::WriteSetupProgram(package_, work_, "second.exe");
  lading::u32 calls = lading::WalkFaults(
      FaultSite::File, ERROR_ACCESS_DENIED,
      [](void* context, lading::u32 failed) {
        auto* t = static_cast<InstallationFaultWalk*>(context);
        t->Prepare(t->first_);
        lading::InstallSilently();
        ASSERT_EQ(gState.outcomeCode, 0);
        t->Unload();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstallKey + t->package_.product).c_str());
        ASSERT_TRUE(t->Load(t->setup_));
        lading::FailCall(FaultSite::File, failed, ERROR_ACCESS_DENIED);
        lading::InstallSilently();
        std::string where = "second installation, failed file call " + std::to_string(failed) +
                            " (outcome " + std::to_string(gState.outcomeCode) + ", restart " +
                            std::to_string(gState.restartNeeded) + ")";
        t->Check(where);
        t->CheckUninstaller(where, 1);
        t->Unload();
      },
      this);
  EXPECT_GE(calls, 50u);
}

TEST_F(InstallationFaultWalk, AnyFailedRegistryCallStillInstallsEveryFile) {
  lading::u32 calls = lading::WalkFaults(
      FaultSite::Registry, ERROR_ACCESS_DENIED,
      [](void* context, lading::u32 failed) {
        auto* t = static_cast<InstallationFaultWalk*>(context);
        t->Prepare();
        lading::FailCall(FaultSite::Registry, failed, ERROR_ACCESS_DENIED);
        lading::InstallSilently();
        std::string where = "failed registry call " + std::to_string(failed);
        EXPECT_EQ(gState.outcomeCode, 0) << where;
        EXPECT_EQ(gState.restartNeeded, 0) << where;
        t->Check(where);
        t->Unload();
      },
      this);
  EXPECT_GE(calls, 4u);
}

// Out of memory anywhere in the installation, in the engine's own buffers or inside zlib and
// bzip2 (which allocate through the engine's allocator): outcome 12 for a stream, and never a
// lost file or a work file left behind.
TEST_F(InstallationFaultWalk, AnyFailedMemoryRequestEndsWithADocumentedOutcomeAndLosesNothing) {
  std::set<int> outcomes;
  struct Walk {
    InstallationFaultWalk* test;
    std::set<int>* outcomes;
  } walk{this, &outcomes};
  lading::u32 requests = lading::WalkFaults(
      FaultSite::Memory, 1,
      [](void* context, lading::u32 failed) {
        auto* w = static_cast<Walk*>(context);
        w->test->Prepare();
        lading::FailCall(FaultSite::Memory, failed, 1);
        lading::InstallSilently();
        if (failed == 0) {
          EXPECT_EQ(gState.outcomeCode, 0);
        } else {
          w->outcomes->insert(gState.outcomeCode);
        }
        w->test->Check("failed memory request " + std::to_string(failed));
        w->test->Unload();
      },
      &walk);
  EXPECT_GE(requests, 8u) << "a stream buffer and the decoder's state for each stored file";
  EXPECT_TRUE(outcomes.count(12)) << "an out-of-memory stream is reported as outcome 12";
}

}  // namespace
