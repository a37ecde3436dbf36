// Last write times become FILETIMEs (100 ns since 1601, UTC), and kept times reach the package.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "builder/build_package.h"
#include "platform/file_time.h"
#include "project/project_file.h"
#include "reader/setup_reader.h"
#include "temp_folder.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

class FileTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // MakeTempFolder returns the folder with a final "/", so parent_path yields the folder itself.
    // create_directories then finds it already made.
    dir_ = fs::path(lading_test::MakeTempFolder("time")).parent_path();
    fs::create_directories(dir_);
    file_ = dir_ / "file.txt";
    std::ofstream(file_) << "time";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sets the last write time with the system call, independently of std::filesystem.
  void SetWriteTime(int64_t seconds, long nanoseconds) {
    // Access and modification times are set alike. An absolute file_ makes AT_FDCWD irrelevant.
    struct timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds},
                                {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, file_.c_str(), times, 0), 0);
  }

  fs::path dir_, file_;
};

// Each case follows FILETIME = (unix seconds + 11644473600) * 10^7 + nanoseconds / 100. For
// 1000000000 s and 0.5 s that gives 12644473600 * 10^7 + 5000000 = 126444736005000000. For -86400
// it gives 11644387200 * 10^7, which checks that negative times before 1970 convert too.
TEST_F(FileTimeTest, KnownDatesGiveTheirFileTimes) {
  struct Case { int64_t unixSeconds; long nanoseconds; uint64_t fileTime; };
  const Case cases[] = {
      {0, 0, 116444736000000000ull},                   // 1970-01-01 00:00:00
      {1000000000, 500000000, 126444736005000000ull},  // 2001-09-09 01:46:40.5
      {1000000000, 123456789, 126444736001234567ull},  // below 100 ns is dropped
      {4102444800, 0, 157469184000000000ull},          // 2100-01-01 00:00:00
      {-86400, 0, 116443872000000000ull},              // 1969-12-31 00:00:00
  };
  for (const Case& c : cases) {
    SetWriteTime(c.unixSeconds, c.nanoseconds);
    EXPECT_EQ(LastWriteFileTime(file_), c.fileTime) << c.unixSeconds;
  }
  // A file that does not exist gives an empty optional rather than a time.
  EXPECT_FALSE(LastWriteFileTime(dir_ / "missing.txt"));
}

// Two [[files]] entries share one source file, and only the second asks for keep_times. This
// checks that the flag, not the source, decides which entry carries times.
TEST_F(FileTimeTest, KeptTimesReachTheFileTable) {
  SetWriteTime(1000000000, 500000000);
  std::ofstream(dir_ / "lading.toml") << "[product]\nname = \"Times\"\n"
                                         "[[files]]\nsource = \"file.txt\"\nname = \"plain.txt\"\n"
                                         "[[files]]\nsource = \"file.txt\"\nkeep_times = true\n";
  ProjectResult read = ReadProjectFile((dir_ / "lading.toml").string());
  ASSERT_TRUE(std::holds_alternative<Project>(read)) << std::get<ProjectError>(read).Describe();
  BuildInputs inputs;
  inputs.engineImage = writer::Bytes(4096, 0);
  inputs.uninstallerImage = writer::Bytes(2048, 0x55);
  WriteSetupFiles(BuildSetup(std::get<Project>(read), inputs, nullptr), (dir_ / "setup.exe").string());

  reader::SetupImage setup = reader::ReadSetup((dir_ / "setup.exe").string());
  const std::vector<reader::FileInfo>& files = setup.languages.at(0).files;
  ASSERT_EQ(files.size(), 3u);  // the uninstaller, plain.txt, file.txt
  // The same source packed once: the second entry's times are read all the same.
  EXPECT_EQ(files[1].fileTimes, (std::array<uint32_t, 6>{}));
  // 126444736005000000 = 0x01C138D1'454BCB40: creation, access and write alike.
  const std::array<uint32_t, 6> kept{0x454BCB40u, 0x01C138D1u, 0x454BCB40u, 0x01C138D1u, 0x454BCB40u, 0x01C138D1u};
  // Each FILETIME is stored as two little-endian words, low word first. The creation, access and
  // write slots all hold the one write time set above.
  EXPECT_EQ(files[2].strings[0], "file.txt");
  EXPECT_EQ(files[2].fileTimes, kept);
}

}  // namespace
}  // namespace lading::authoring
