// Programs that entries ask to run after installation, started by a real setup program at the
// end of a silent installation: the program gets its arguments, the setup waits for it and
// deletes it when asked, and entries of other phases do not start.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "e2e_package.h"
#include "install_support.h"
#include "temp_folder.h"
#include "formats/package_format.h"

namespace {

using lading_test::PackageFile;

TEST(RunAfterFilesInstalled, ProgramsOfThePhaseStartWithTheirArgumentsAndOnlyThem) {
  std::string work = lading_test::MakeTempFolder("run");
  std::string target = work + "app\\";
  lading_test::TestPackage package;
  package.product = "Lading Run Test";
  package.folder = target.substr(0, target.size() - 1);
  package.uninstaller = false;
  std::string recorder = lading_test::ReadWholeText(lading_test::ProgramFolder() + "record_arguments.exe");
  PackageFile once{"once.exe", recorder};
  once.flags = lading::RunAfterFilesInstalled | lading::RunAndWait | lading::DeleteAfterRun;
  once.runArguments = "/x #InstallDir#";
  PackageFile kept{"kept.exe", recorder};
  kept.flags = lading::RunAfterFilesInstalled | lading::RunAndWait;
  PackageFile atEnd{"at_end.exe", recorder};
  atEnd.flags = lading::RunAtSetupEnd;
  PackageFile document{"notes.txt", "a document"};
  document.flags = lading::RunOnFinishPage | lading::RunAsDocument;
  package.files = {once, kept, atEnd, document};
  std::string setup = lading_test::WriteSetupProgram(package, work);
  ASSERT_EQ(lading_test::RunSilentInstall(setup).exitCode, 0);

  // Waited for: its record is there as soon as the installation has ended.
  EXPECT_EQ(lading_test::ReadText(target + "once.exe.args"), "\"" + target + "once.exe\" /x " + package.folder);
  EXPECT_FALSE(lading_test::PathExists(target + "once.exe")) << "deleted after it ended";
  EXPECT_EQ(lading_test::ReadText(target + "kept.exe.args"), "\"" + target + "kept.exe\"");
  EXPECT_TRUE(lading_test::PathExists(target + "kept.exe"));
  EXPECT_FALSE(lading_test::PathExists(target + "at_end.exe.args")) << "a later phase";
  EXPECT_TRUE(lading_test::PathExists(target + "at_end.exe"));
}

}  // namespace
