// The lading commands end to end on files: build, inspect, verify, extract.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "cli/commands.h"
#include "file_test_support.h"
#include "golden_package.h"
#include "temp_folder.h"
#include "formats/package_format.h"
#include "reader/setup_reader.h"

namespace lading::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void WriteAll(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  lading_test::WriteWholeFile(p, b);
}

// Bytes that do not compress, so that payload sizes are predictable.
Bytes Noise(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}

class LadingCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(lading_test::MakeTempFolder("cli")).parent_path();
    fs::remove_all(dir_);
    Bytes engine(4096, 0);
    engine[0] = 'M';
    engine[1] = 'Z';
    WriteAll(dir_ / "engine" / "engine.exe", engine);
    WriteAll(dir_ / "engine" / "uninstaller.exe", Bytes(3000, 0x90));
    WriteAll(dir_ / "project" / "files" / "app.exe", Noise(12000, 1));
    WriteAll(dir_ / "project" / "files" / "empty.dat", {});
    WriteAll(dir_ / "project" / "files" / "sub" / "deep" / "notes.txt", Bytes(20000, 'n'));
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Build(const std::string& toml, const std::string& output = "out/setup.exe") {
    std::ofstream(dir_ / "project" / "lading.toml") << toml;
    BuildOptions o;
    o.projectPath = (dir_ / "project" / "lading.toml").string();
    o.outputPath = (dir_ / output).string();
    o.engineFolder = (dir_ / "engine").string();
    o.quiet = true;
    return RunBuild(o, "lading");
  }
  ReadOptions Read(const std::string& setup = "out/setup.exe") {
    ReadOptions r;
    r.setupPath = (dir_ / setup).string();
    r.directory = (dir_ / "extracted").string();
    return r;
  }

  fs::path dir_;
};

const char kProject[] = R"(
[product]
name = "Cli Test"
[output]
compression = "smallest"
[[files]]
source = "files/app.exe"
compression = "bzip2"
[[files]]
source = "files/empty.dat"
[[files]]
source = "files/sub"
folder = "data"
)";

TEST_F(LadingCli, BuildVerifyExtractGivesBackEveryFile) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(kProject), 0);
  EXPECT_EQ(RunVerify(Read()), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(Read()), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("data\\deep\\notes.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("uninstall.exe (uninstaller)"), std::string::npos);
  ASSERT_EQ(RunExtract(Read()), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / "app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_TRUE(fs::exists(dir_ / "extracted" / "empty.dat"));
  EXPECT_EQ(fs::file_size(dir_ / "extracted" / "empty.dat"), 0u);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/data/deep/notes.txt"), lading_test::ReadWholeFile(dir_ / "project/files/sub/deep/notes.txt"));
  Bytes uninstaller = lading_test::ReadWholeFile(dir_ / "extracted" / "uninstall.exe");
  EXPECT_EQ(uninstaller.size(), 3000u + 8u);  // the program and an empty uninstall log's end
}

// zlib-max, for the whole project or for one file, gives a smaller setup program whose files
// lading's own zlib reader verifies and extracts as written.
TEST_F(LadingCli, ZlibMaxGivesASmallerSetupThatVerifiesAndExtracts) {
  static const char* const kWords[] = {"install ", "folder ", "setup ", "window ", "file ", "the "};
  std::string words;
  for (uint32_t x = 5; words.size() < 150000;) words += kWords[((x = x * 1103515245u + 12345u) >> 16) % 6];
  WriteAll(dir_ / "project" / "files" / "words.txt", Bytes(words.begin(), words.end()));
  const std::string head = "[product]\nname = \"Max\"\n[output]\ncompression = ";
  const std::string files = "[[files]]\nsource = \"files/app.exe\"\n[[files]]\nsource = \"files/words.txt\"\n";
  struct Case { const char* what; std::string toml; };
  const Case cases[] = {
      {"zlib-max for the project", head + "\"zlib-max\"\n" + files},
      {"zlib-max for one file", head + "\"zlib\"\n" + files + "compression = \"zlib-max\"\n"},
  };
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(head + "\"zlib\"\n" + files, "out/zlib.exe"), 0);
  uintmax_t zlibSize = fs::file_size(dir_ / "out/zlib.exe");
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "extracted");
    ASSERT_EQ(Build(c.toml), 0) << c.what;
    EXPECT_LT(fs::file_size(dir_ / "out/setup.exe"), zlibSize) << c.what;
    EXPECT_EQ(RunVerify(Read()), 0) << c.what;
    ASSERT_EQ(RunExtract(Read()), 0) << c.what;
    for (const char* name : {"words.txt", "app.exe"})
      EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / name),
                lading_test::ReadWholeFile(dir_ / "project" / "files" / name))
          << c.what << ": " << name;
  }
}

TEST_F(LadingCli, TheSameProjectGivesTheSameBytes) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(kProject, "out/first.exe"), 0);
  ASSERT_EQ(Build(kProject, "out/second.exe"), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "out/first.exe"), lading_test::ReadWholeFile(dir_ / "out/second.exe"));
}

TEST_F(LadingCli, ErrorsLeaveNothingAtTheOutputPath) {
  fs::create_directories(dir_ / "out");
  struct Case { std::string toml; const char* why; };
  const Case cases[] = {
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/missing.dll\"\n", "missing source"},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\nname = \"" + std::string(300, 'a') + "\"\n",
       "name too long for the engine"},
      {"[product]\nname = \"X\"\n[[language]]\ntexts = { \"7.16\" = \"" + std::string(1100, 'm') + "\" }\n",
       "message too long"},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\nflags = [\"check-version\"]\n",
       "no version resource"},
      {"[product\n", "bad TOML"},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\n"
       "name = \"\xD0\x9F\xD1\x80\xD0\xB8.exe\"\n",  // Cyrillic; English uses code page 1252
       "name the code page cannot hold"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Build(c.toml), 1) << c.why;
    EXPECT_FALSE(fs::exists(dir_ / "out/setup.exe")) << c.why;
    for (const auto& e : fs::directory_iterator(dir_ / "out")) ADD_FAILURE() << "left behind: " << e.path();
  }
  // An engine image so large that the package would start beyond offset 200000.
  WriteAll(dir_ / "engine" / "engine.exe", Bytes(199995, 0));
  EXPECT_EQ(Build(kProject), 1);
  EXPECT_FALSE(fs::exists(dir_ / "out/setup.exe"));
}

// The engine reads names and texts as ANSI bytes: each language's records carry them in its
// code page, and extract gives back UTF-8 names.
TEST_F(LadingCli, NamesAndTextsTravelInTheLanguagesCodePage) {
  fs::create_directories(dir_ / "out");
  const std::string cafe = "Caf\xC3\xA9.txt";                                     // Café.txt
  const std::string program = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";  // Программа
  WriteAll(dir_ / "project" / "files" / fs::u8path(cafe), Bytes{'c'});
  ASSERT_EQ(Build("[product]\nname = \"Cafe\"\n[[language]]\nname = \"English\"\n"
                  "[[language]]\nname = \"Russian\"\nid = 0x0419\nproduct_name = \"" + program + "\"\n"
                  "uninstaller_texts = { question = \"\xD0\xA3\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xB8\xD1\x82\xD1\x8C {product}?\" }\n"
                  "[[files]]\nsource = \"files/" + cafe + "\"\nlanguages = [0]\n"),
            0);
  reader::SetupImage setup = reader::ReadSetup((dir_ / "out/setup.exe").string());
  ASSERT_EQ(setup.languages.size(), 2u);
  bool found = false;
  for (const reader::FileInfo& f : setup.languages[0].files) found |= f.strings[0] == "Caf\xE9.txt";
  EXPECT_TRUE(found) << "the name in code page 1252";
  EXPECT_EQ(reader::RecordText(setup.languages[1].record, kProductNameOffsetAt),
            "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0") << "the product name in code page 1251";
  // The uninstaller asks in each language: English by default, the project's text otherwise.
  auto holds = [](const Bytes& b, const std::string& text) {
    Bytes wanted(text.begin(), text.end());
    return std::search(b.begin(), b.end(), wanted.begin(), wanted.end()) != b.end();
  };
  EXPECT_TRUE(holds(setup.languages[0].uninstallData, "Do you want to remove Cafe"));
  EXPECT_TRUE(holds(setup.languages[1].uninstallData,
                    "\xD3\xE4\xE0\xEB\xE8\xF2\xFC \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0?"))
      << "Удалить Программа? in code page 1251";
  ASSERT_EQ(RunExtract(Read()), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / fs::u8path(cafe)), Bytes{'c'});
  ReadOptions russian = Read();
  russian.codePage = 1251;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(russian), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("product       " + program), std::string::npos) << listing;
}

TEST_F(LadingCli, SplitPackagesAreReadAcrossTheirDataFiles) {
  fs::create_directories(dir_ / "out");
  std::string toml = std::string(kProject) + "\n";
  toml.replace(toml.find("compression = \"smallest\""), 24, "compression = \"zlib\"\ndata_file_size = \"4K\"");
  ASSERT_EQ(Build(toml), 0);
  EXPECT_TRUE(fs::exists(dir_ / "out/setup.D01"));
  EXPECT_TRUE(fs::exists(dir_ / "out/setup.D02"));
  EXPECT_EQ(RunVerify(Read()), 0);
  ASSERT_EQ(RunExtract(Read()), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / "app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  fs::remove(dir_ / "out/setup.D02");
  EXPECT_NE(RunVerify(Read()), 0);
  EXPECT_NE(RunExtract(Read()), 0);
}

TEST_F(LadingCli, ReadsASetupProgramItDidNotMake) {
  WriteAll(dir_ / "golden.exe", lading_test::golden::Golden());
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(Read("golden.exe")), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("hello.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("English"), std::string::npos);
  EXPECT_EQ(RunVerify(Read("golden.exe")), 0);
  ASSERT_EQ(RunExtract(Read("golden.exe")), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / "hello.txt"), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(LadingCli, DamagedSetupProgramsAreReportedNotFollowed) {
  Bytes golden = lading_test::golden::Golden();
  struct Case { const char* name; Bytes bytes; };
  Bytes badChecksum = golden;
  badChecksum[badChecksum.size() - 9] ^= 1;  // a byte of "hello" inside the stored block
  Bytes hugeRecord = golden;
  hugeRecord[1020 + 6 + 4] = 0xFF;  // the settings record's length runs past the file
  hugeRecord[1020 + 6 + 7] = 0x7F;
  // The entry of hello.txt holds its checksum and then its size, 5.
  const uint8_t entryFields[] = {0x9F, 0x0C, 0x00, 0x00, 5, 0, 0, 0};
  auto sizeField = std::search(golden.begin(), golden.end(), std::begin(entryFields),
                               std::end(entryFields));
  ASSERT_NE(sizeField, golden.end());
  size_t sizeAt = static_cast<size_t>(sizeField - golden.begin()) + 4;
  Bytes hugeSize = golden;  // a damaged size must not make the reader allocate 4 GB
  hugeSize[sizeAt] = 0xF0;
  hugeSize[sizeAt + 1] = hugeSize[sizeAt + 2] = hugeSize[sizeAt + 3] = 0xFF;
  Bytes smallSize = golden;
  smallSize[sizeAt] = 3;
  const Case cases[] = {
      {"truncated.exe", Bytes(golden.begin(), golden.end() - 3)},
      {"checksum.exe", badChecksum},
      {"huge_record.exe", hugeRecord},
      {"no_magic.exe", Bytes(golden.begin(), golden.begin() + 1500)},
      {"huge_size.exe", hugeSize},
      {"small_size.exe", smallSize},
  };
  for (const Case& c : cases) {
    WriteAll(dir_ / c.name, c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_NE(RunVerify(Read(c.name)), 0) << c.name;
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("lading: "), std::string::npos) << c.name;
    // extract stops at the damaged file and leaves nothing half-made of it.
    testing::internal::CaptureStderr();
    EXPECT_NE(RunExtract(Read(c.name)), 0) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir_ / "extracted" / "hello.txt")) << c.name;
  }
}

// Downloaded files: out of the setup program, into "<name>_pieces" as "<dataOffset>.bin"
// beside it (the same source also installed from the payload is stored both ways); verify and
// extract read them from the folder --pieces names, and a piece that is missing, short or
// damaged is a failure, never a file passed as whole.
TEST_F(LadingCli, DownloadedFilesArePublishedAsPiecesThatVerifyAndExtractRead) {
  fs::create_directories(dir_ / "out");
  std::string toml = "[product]\nname = \"Pieces\"\n[download]\nlocation = \"http://example.com/p/\"\n"
                     "[[files]]\nsource = \"files/app.exe\"\ndownload = true\n"
                     "[[files]]\nsource = \"files/sub\"\nfolder = \"data\"\ndownload = true\n"
                     "[[files]]\nsource = \"files/app.exe\"\nfolder = \"inside\"\n";
  ASSERT_EQ(Build(toml, "out/app.exe"), 0);
  fs::path pieces = dir_ / "out" / "app_pieces";
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(pieces)) names.push_back(e.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_LT(fs::file_size(dir_ / "out/app.exe"), 4096u + 12000u + 12000u) << "app.exe is inside once, not twice";
  reader::SetupImage setup = reader::ReadSetup((dir_ / "out/app.exe").string());
  EXPECT_EQ(reader::RecordText(setup.settings, kSettingsDownloadLocationAt), "http://example.com/p/");
  for (const reader::FileInfo& f : setup.languages[0].files)
    if (f.flags & Download)
      EXPECT_TRUE(fs::exists(pieces / (std::to_string(f.dataOffset) + ".bin"))) << f.strings[0];

  ReadOptions withPieces = Read("out/app.exe");
  withPieces.piecesFolder = pieces.string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunVerify(Read("out/app.exe")), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("2 downloaded files not verified"), std::string::npos);
  EXPECT_EQ(RunVerify(withPieces), 0);
  EXPECT_EQ(RunExtract(Read("out/app.exe")), 1) << "files left out";
  fs::remove_all(dir_ / "extracted");
  ASSERT_EQ(RunExtract(withPieces), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/inside/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/data/deep/notes.txt"),
            lading_test::ReadWholeFile(dir_ / "project/files/sub/deep/notes.txt"));

  const fs::path piece = names.front();
  const Bytes good = lading_test::ReadWholeFile(piece);
  struct Row { const char* what; std::function<void()> damage; };
  const Row rows[] = {
      {"missing", [&] { fs::remove(piece); }},
      {"one byte short", [&] { WriteAll(piece, Bytes(good.begin(), good.end() - 1)); }},
      {"one byte more", [&] { Bytes b = good; b.push_back(0); WriteAll(piece, b); }},
      {"the stream's first byte changed", [&] { Bytes b = good; b[1] ^= 0x55; WriteAll(piece, b); }},
  };
  for (const Row& r : rows) {
    r.damage();
    fs::remove_all(dir_ / "extracted");
    EXPECT_EQ(RunVerify(withPieces), 1) << r.what;
    EXPECT_EQ(RunExtract(withPieces), 1) << r.what;
    WriteAll(piece, good);
  }

  // A build without downloads takes away the earlier build's pieces.
  ASSERT_EQ(Build("[product]\nname = \"Pieces\"\n[[files]]\nsource = \"files/app.exe\"\n", "out/app.exe"), 0);
  EXPECT_FALSE(fs::exists(pieces));
}

TEST_F(LadingCli, DownloadNeedsALocationAndAPackedFile) {
  struct Row { const char* toml; const char* what; };
  const Row rows[] = {
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\ndownload = true\n", "no [download]"},
      {"[product]\nname = \"X\"\n[download]\nlocation = \"\"\n", "an empty location"},
      {"[product]\nname = \"X\"\n[download]\nlocation = \"http://e/\"\n[[files]]\nsource = \"a.txt\"\n"
       "flags = [\"external\"]\ndownload = true\n", "an external file"},
      {"[product]\nname = \"X\"\n[download]\nlocation = \"http://e/\"\nmirror = \"x\"\n", "an unknown key"},
  };
  for (const Row& r : rows) EXPECT_NE(Build(r.toml, "out/bad.exe"), 0) << r.what;
  std::string longLocation = "http://example.com/" + std::string(240, 'a') + "/";
  EXPECT_NE(Build("[product]\nname = \"X\"\n[download]\nlocation = \"" + longLocation + "\"\n"), 0)
      << "a location too long for the engine's failure message";
}

}  // namespace
}  // namespace lading::cli

namespace lading::cli {
namespace {

TEST_F(LadingCli, IdenticalFilesAreStoredOnceUnlessThePayloadIsSplit) {
  fs::create_directories(dir_ / "out");
  WriteAll(dir_ / "project/files/copy/app.exe", lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  std::string toml = "[product]\nname = \"Twice\"\n[[files]]\nsource = \"files/app.exe\"\n"
                     "[[files]]\nsource = \"files/copy/app.exe\"\nfolder = \"copy\"\n";
  ASSERT_EQ(Build(toml, "out/shared.exe"), 0);
  ASSERT_EQ(Build(toml + "[output]\ndata_file_size = \"1M\"\n", "out/split.exe"), 0);
  ASSERT_EQ(Build("[product]\nname = \"Once\"\n[[files]]\nsource = \"files/app.exe\"\n", "out/once.exe"), 0);
  // Sharing: the second copy costs no payload bytes (the setups differ only in their records).
  uintmax_t once = fs::file_size(dir_ / "out/once.exe"), shared = fs::file_size(dir_ / "out/shared.exe");
  EXPECT_LT(shared, once + 200);
  EXPECT_GT(fs::file_size(dir_ / "out/split.exe"), once + 10000);  // a split payload keeps both
  ASSERT_EQ(RunExtract(Read("out/shared.exe")), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/copy/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
}

}  // namespace
}  // namespace lading::cli
