// The uninstaller with each single file call, registry call and memory request failing in turn
// (uninstaller_fault_walk.exe: the uninstaller's code behind an entry that sets the fault plan).
// Every run ends with a documented exit code, removes nothing that the fault-free run does not
// remove (so nothing the uninstall data does not record), and keeps what another installation
// still shares.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>

#include "platform/fault_site.h"
#include "test_support.h"
#include "uninstaller_fixture.h"

using namespace uninstaller_test;
using lading::FileRecordShared;
using lading::kRootCurrentUser;

namespace {

std::string ProgramFiles() {
  return ReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UninstallerFaultWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    tag_ = Tag();
    folder_ = ProgramFiles() + "\\LadingUT Walk " + tag_;
    shared_ = folder_ + " Shared\\walk.dll";
    vendorKey_ = "Software\\LadingUT Walk " + tag_;
    counts_ = TempFolder() + "ladingut_walk_counts_" + tag_ + ".txt";
    install_.program = "uninstaller_fault_walk.exe";
    install_.uninstaller = folder_ + "\\uninst.exe";
    install_.groups.resize(1);
    UninstallGroup& g = install_.groups[0];
    g.files = {{".", "", 0},
               {".", "uninst.exe", 0},
               {".", "a.txt", 0},
               {".\\bin", "b.dll", 0},
               {".\\bin", "", 0},
               {folder_ + " Shared", "walk.dll", FileRecordShared}};
    g.shortcuts = {{0, folder_ + "\\Menu", "App.lnk"}};
    AddProductKey(g.language, kRootCurrentUser, vendorKey_ + "\\App", 1);
    g.language.uninstallKeyName = "LadingUT Walk " + tag_;
    // Windows has this key; a fresh Wine prefix may not, and the uninstaller never creates it.
    SetDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, "ladingut walk placeholder " + tag_, 1);
  }

  void TearDown() override {
    Clean();
    DeleteValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, "ladingut walk placeholder " + tag_);
    SetEnvironmentVariableA("LADING_FAULT_PLAN", nullptr);
    SetEnvironmentVariableA("LADING_FAULT_COUNTS", nullptr);
    DeleteFileA(counts_.c_str());
  }

  // Takes away whatever an earlier run left, so that each run starts from the same system.
  void Clean() {
    lading_test::RemoveFolderTree(folder_);
    lading_test::RemoveFolderTree(folder_ + " Shared");
    DeleteTree(HKEY_CURRENT_USER, vendorKey_);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey + install_.groups[0].language.uninstallKeyName);
    DeleteValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, shared_);
  }

  // Installs afresh: the shared library is used by one more installation, the product key has
  // a subkey of its own, and the user has put a file of their own into the folder.
  void InstallAfresh() {
    Clean();
    SetDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, shared_, 1);
    Install(install_);
    SetString(HKEY_CURRENT_USER, vendorKey_ + "\\App\\Settings", "Colour", "blue");
    WriteFileBytes(folder_ + "\\user.cfg", "the user's");
    WriteFileBytes(folder_ + "\\Menu\\App.lnk", "shortcut");
  }

  // Runs the installed uninstaller with call `failed` of `site` failing; returns its exit code
  // and leaves the number of calls it counted in `*calls`.
  DWORD RunWithFault(lading::FaultSite site, lading::u32 failed, lading::u32* calls) {
    std::string plan = std::to_string(static_cast<int>(site)) + " " + std::to_string(failed) + " " +
                       std::to_string(site == lading::FaultSite::Memory ? 1 : ERROR_ACCESS_DENIED);
    SetEnvironmentVariableA("LADING_FAULT_PLAN", plan.c_str());
    SetEnvironmentVariableA("LADING_FAULT_COUNTS", counts_.c_str());
    DeleteFileA(counts_.c_str());
    // /X: quiet, and the file is left for the setup to delete, so no batch file outlives the run.
    DWORD code = RunUninstaller(install_.uninstaller, "/X");
    std::string counted = ReadAll(counts_);
    *calls = counted.empty() ? 0 : static_cast<lading::u32>(std::stoul(counted));
    return code;
  }

  void Walk(lading::FaultSite site, const char* group, lading::u32 minimumCalls) {
    InstallAfresh();
    const std::set<std::string> before = Snapshot();
    lading::u32 calls = 0;
    ASSERT_EQ(RunWithFault(site, 0, &calls), 0u);
    const std::set<std::string> after = Snapshot();
    ASSERT_GE(calls, minimumCalls) << group;
    EXPECT_FALSE(FileExists(folder_ + "\\a.txt"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, vendorKey_));
    EXPECT_TRUE(FileExists(folder_ + "\\user.cfg"));
    EXPECT_TRUE(FileExists(shared_)) << "another installation still uses it";
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kSharedDllsKey, shared_), 1u);
    std::set<std::string> removedClean, addedClean;
    for (const std::string& line : before)
      if (!after.count(line)) removedClean.insert(line);
    for (const std::string& line : after)
      if (!before.count(line)) addedClean.insert(line);

    for (lading::u32 failed = 1; failed <= calls; ++failed) {
      std::string where = std::string(group) + " call " + std::to_string(failed);
      // A fresh installation is the same every time, so `before` stands for its snapshot.
      InstallAfresh();
      const std::set<std::string>& start = before;
      lading::u32 counted = 0;
      DWORD code = RunWithFault(site, failed, &counted);
      const std::set<std::string> end = Snapshot();
      // 2: the log could not be read; 3: the uninstaller could not confirm that it runs where
      // the product registered it (its Uninstall entry could not be read). Neither removes a
      // thing.
      EXPECT_TRUE(code == 0 || code == 2 || code == 3) << where << ": exit code " << code;
      if (code == 2 || code == 3)
        EXPECT_EQ(Difference(start, end), "") << where << ": exit " << code << " removes nothing";
      for (const std::string& line : start)
        if (!end.count(line))
          EXPECT_TRUE(removedClean.count(line)) << where << " removed what it must keep: " << line;
      for (const std::string& line : end)
        if (!start.count(line))
          EXPECT_TRUE(addedClean.count(line)) << where << " changed: " << line;
      EXPECT_TRUE(FileExists(folder_ + "\\user.cfg")) << where;
      EXPECT_TRUE(FileExists(install_.uninstaller)) << where;
    }
  }

  Installation install_;
  std::string tag_, folder_, shared_, vendorKey_, counts_;
};

TEST_F(UninstallerFaultWalk, AnyFailedFileCallEndsCleanly) {
  Walk(lading::FaultSite::File, "file", 10);
}

TEST_F(UninstallerFaultWalk, AnyFailedRegistryCallEndsCleanly) {
  Walk(lading::FaultSite::Registry, "registry", 10);
}

TEST_F(UninstallerFaultWalk, AnyFailedMemoryRequestEndsCleanly) {
  Walk(lading::FaultSite::Memory, "memory", 2);
}

}  // namespace
