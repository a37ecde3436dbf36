#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>

#include "file_test_support.h"
#include "install/extraction/work_file.h"
#include "platform/file.h"

namespace lading {
namespace {

std::set<std::string> gTaken;
bool Taken(const char* path) { return gTaken.count(path) != 0; }

TEST(ChooseWorkFileName, ReplacesTheExtensionAndSkipsTakenNames) {
  struct Case { const char* destination; std::set<std::string> taken; const char* expected; };
  const Case cases[] = {
      {"C:\\App\\app.exe", {}, "C:\\App\\app.$$A"},
      {"C:\\App\\app.exe", {"C:\\App\\app.$$A"}, "C:\\App\\app.$$B"},
      {"C:\\App\\app.exe", {"C:\\App\\app.$$A", "C:\\App\\app.$$B"}, "C:\\App\\app.$$C"},
      {"C:\\App\\README", {}, "C:\\App\\README.$$A"},
      {"C:\\My.Folder\\README", {}, "C:\\My.Folder\\README.$$A"},  // a dot in a folder is no extension
      {"C:\\App\\archive.tar.gz", {}, "C:\\App\\archive.tar.$$A"},
  };
  for (const Case& c : cases) {
    gTaken = c.taken;
    char work[260];
    ASSERT_TRUE(ChooseWorkFileName(work, c.destination, ".$$A", Taken)) << c.destination;
    EXPECT_STREQ(work, c.expected);
  }
}

TEST(ChooseWorkFileName, FailsRatherThanOverflowOrOverwrite) {
  gTaken.clear();
  char work[260];
  std::string longName = "C:\\" + std::string(254, 'x');  // 257 characters, no room for ".$$A"
  EXPECT_FALSE(ChooseWorkFileName(work, longName.c_str(), ".$$A", Taken));
  for (char c = 'A'; c <= 'Z'; ++c) gTaken.insert(std::string("C:\\a.$$") + c);
  EXPECT_FALSE(ChooseWorkFileName(work, "C:\\a.b", ".$$A", Taken));
}

// Creating the work file on disk: a taken name is skipped and never truncated, whatever has
// it; a folder that is not there fails with the tried name; no free name leaves it empty.
TEST(CreateWorkFile, CreatesUnderTheFirstFreeNameOnly) {
  char folderTemplate[] = "/tmp/lt_workfile_XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  const std::string destination = folder + "/app.dll";
  std::ofstream(folder + "/app.$$A") << "keep";
  mkdir((folder + "/app.$$B").c_str(), 0755);  // a folder has the next name
  gTaken.clear();
  char work[260];
  FileHandle file = CreateWorkFile(work, destination.c_str(), ".$$A", Taken);
  ASSERT_TRUE(IsValidFile(file));
  EXPECT_EQ(std::string(work), folder + "/app.$$C");
  EXPECT_TRUE(WriteAll(file, "new", 3) == WriteResult::Written);
  EXPECT_TRUE(CloseFile(&file));
  EXPECT_EQ(lading_test::FileContents(folder + "/app.$$A"), "keep");
  EXPECT_EQ(lading_test::FileContents(folder + "/app.$$C"), "new");

  const std::string inMissingFolder = folder + "/none/app.dll";
  file = CreateWorkFile(work, inMissingFolder.c_str(), ".$$A", Taken);
  EXPECT_FALSE(IsValidFile(file));
  EXPECT_EQ(std::string(work), folder + "/none/app.$$A") << "the name that could not be created";

  for (char c = 'D'; c <= 'Z'; ++c) std::ofstream(folder + "/app.$$" + c) << "x";
  file = CreateWorkFile(work, destination.c_str(), ".$$A", Taken);
  EXPECT_FALSE(IsValidFile(file));
  EXPECT_STREQ(work, "") << "every name is taken";
  EXPECT_EQ(lading_test::FileContents(folder + "/app.$$Z"), "x");
  std::string remove = "rm -rf '" + folder + "'";
  EXPECT_EQ(system(remove.c_str()), 0);
}

// The copy of an ExternalFile into its work file is the test for a free name and the
// creation in one step, as CreateWorkFile is: a file that appeared under the chosen name since
// it was looked up stays as it is, and the copy fails with "already exists".
TEST(CopyWholeFile, NeverOverwritesAFileThatHasTheName) {
  char folderTemplate[] = "/tmp/lt_copy_XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  std::ofstream(folder + "/extra.txt") << "external";
  std::ofstream(folder + "/extra.$$A") << "appeared meanwhile";
  EXPECT_FALSE(CopyWholeFile((folder + "/extra.txt").c_str(), (folder + "/extra.$$A").c_str()));
  EXPECT_TRUE(LastFileError() == file_error::kFileExists ||
              LastFileError() == file_error::kAlreadyExists);
  EXPECT_EQ(lading_test::FileContents(folder + "/extra.$$A"), "appeared meanwhile");
  EXPECT_TRUE(CopyWholeFile((folder + "/extra.txt").c_str(), (folder + "/extra.$$B").c_str()));
  EXPECT_EQ(lading_test::FileContents(folder + "/extra.$$B"), "external");
  std::string remove = "rm -rf '" + folder + "'";
  EXPECT_EQ(system(remove.c_str()), 0);
}

}  // namespace
}  // namespace lading
