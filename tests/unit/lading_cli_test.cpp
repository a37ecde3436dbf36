// The lading commands end to end on files: build, inspect, verify, extract.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "cli/commands.h"
#include "file_test_support.h"
#include "golden_package.h"
#include "temp_folder.h"
#include "formats/package_format.h"
#include "project/disc_media.h"
#include "reader/setup_reader.h"
#include "writer/setup_file.h"

namespace lading::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Creates every missing parent folder first, so fixtures and tests can write to nested paths such
// as project/files/sub/deep in a single call.
void WriteAll(const fs::path& p, const Bytes& b) {
  fs::create_directories(p.parent_path());
  lading_test::WriteWholeFile(p, b);
}

// Bytes that do not compress, so that payload sizes are predictable.
Bytes Noise(size_t n, uint32_t seed) {
  // The seed is a by-value copy that advances once per byte through a linear-congruential step,
  // and each byte keeps bits 16 to 23 of the new state; the same size and seed always give the
  // same bytes, so a test can regenerate the expected contents instead of storing them.
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}

// Each test starts from a fresh tree: an engine folder holding a 4096-byte engine.exe and a
// 3000-byte uninstaller.exe, and a project folder holding app.exe (12000 noise bytes), an empty
// empty.dat, and sub/deep/notes.txt (20000 'n' bytes). Several size checks below depend on these
// exact figures.
class LadingCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working folder is the parent of the folder MakeTempFolder returns; removing it at once
    // drops anything a previous run left there.
    dir_ = fs::path(lading_test::MakeTempFolder("cli")).parent_path();
    fs::remove_all(dir_);
    // The engine image starts with the two bytes 'M' and 'Z' and is 4096 bytes long; the disc and
    // download tests count on that size.
    Bytes engine(4096, 0);
    engine[0] = 'M';
    engine[1] = 'Z';
    WriteAll(dir_ / "engine" / "engine.exe", engine);
    // The 3000 bytes here come back as a 3008-byte uninstall.exe after extraction.
    WriteAll(dir_ / "engine" / "uninstaller.exe", Bytes(3000, 0x90));
    WriteAll(dir_ / "project" / "files" / "app.exe", Noise(12000, 1));
    // A zero-length source file checks that empty entries survive build, inspect and extract.
    WriteAll(dir_ / "project" / "files" / "empty.dat", {});
    WriteAll(dir_ / "project" / "files" / "sub" / "deep" / "notes.txt", Bytes(20000, 'n'));
  }
  // Deletes the whole tree, including any output and extracted folders a test created.
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the given TOML as the project file, then builds into a path relative to the working
  // folder with the engine folder above and quiet output. It returns RunBuild's exit code: the
  // tests expect 0 on success and 1 when the project or the output fails.
  int Build(const std::string& toml, const std::string& output = "out/setup.exe") {
    // The temporary stream is flushed and closed at the end of this statement, so the project file
    // is complete before RunBuild reads it.
    std::ofstream(dir_ / "project" / "lading.toml") << toml;
    BuildOptions o;
    o.projectPath = (dir_ / "project" / "lading.toml").string();
    o.outputPath = (dir_ / output).string();
    o.engineFolder = (dir_ / "engine").string();
    o.loudness.quiet = true;
    return RunBuild(o, "lading");
  }
  // Options shared by verify, inspect and extract; the setup path is relative to the working
  // folder.
  ReadOptions Read(const std::string& setup = "out/setup.exe") {
    ReadOptions r;
    r.setupPath = (dir_ / setup).string();
    // Every command extracts into the same folder, so tests that extract more than once remove it
    // between runs.
    r.directory = (dir_ / "extracted").string();
    return r;
  }

  fs::path dir_;
};

// Three file entries: app.exe overrides the project-wide "smallest" with bzip2, empty.dat has no
// data, and the folder files/sub is installed under "data" with its subfolders kept.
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
  // The output folder is created by the test; a build into a folder that does not exist fails, as
  // a later test shows.
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(kProject), 0);
  EXPECT_EQ(RunVerify(Read()), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(Read()), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  // Install paths are listed with backslashes whatever the host's separator.
  EXPECT_NE(listing.find("data\\deep\\notes.txt"), std::string::npos) << listing;
  // The uninstaller's row gives its whole size (program and log end) and no ratio; the flags
  // have names; the count says what it counts.
  size_t row = listing.find("uninstall.exe (uninstaller)");
  ASSERT_NE(row, std::string::npos) << listing;
  // Cuts out the single line of the uninstaller's row so the size and '%' checks look only at that
  // row.
  std::string line = listing.substr(row, listing.find('\n', row) - row);
  // 3008 is the engine's 3000-byte uninstaller plus the 8 bytes of an empty log's end, the same
  // sum checked after extraction.
  EXPECT_NE(line.find(" 3008 "), std::string::npos) << line;
  EXPECT_EQ(line.find('%'), std::string::npos) << line;
  EXPECT_NE(listing.find("flags         user_may_change_folder"), std::string::npos) << listing;
  // The four entries are app.exe, empty.dat, notes.txt and the uninstaller; the folder entries in
  // the project add no folder records.
  EXPECT_NE(listing.find("files         4 entries: 3 files, 0 folders, the uninstaller"), std::string::npos)
      << listing;
  ASSERT_EQ(RunExtract(Read()), 0);
  // Extract places each file at its install path under the extraction folder, so app.exe lands at
  // the top because it has no folder.
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / "app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_TRUE(fs::exists(dir_ / "extracted" / "empty.dat"));
  EXPECT_EQ(fs::file_size(dir_ / "extracted" / "empty.dat"), 0u);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/data/deep/notes.txt"), lading_test::ReadWholeFile(dir_ / "project/files/sub/deep/notes.txt"));
  // The engine's uninstaller.exe is installed and extracted as uninstall.exe.
  Bytes uninstaller = lading_test::ReadWholeFile(dir_ / "extracted" / "uninstall.exe");
  EXPECT_EQ(uninstaller.size(), 3000u + 8u);  // the program and an empty uninstall log's end
}

// inspect shows what the package does to the system besides copying files: the Add/Remove
// Programs details, the registry, INI and file edits, and the programs run with their phase
// and arguments.
TEST_F(LadingCli, InspectShowsDetailsEditsAndProgramsRun) {
  fs::create_directories(dir_ / "out");
  // Sets every Add/Remove Programs detail, runs app.exe on the finish page with waiting and quoted
  // arguments, and adds one registry value, one INI value and one appending file edit.
  ASSERT_EQ(Build(R"(
[product]
name = "Cli Test"
version = "3.1"
publisher = "Acme Tools"
url = "https://acme.example/"
display_icon = "app.exe"
[[files]]
source = "files/app.exe"
run = "finish-page"
run_arguments = "/welcome \"first run\""
run_options = ["wait"]
[[files]]
source = "files/empty.dat"
[[registry]]
key = "Software\\Acme"
name = "Path"
value = "#InstallDir#"
[[ini]]
file = "#InstallDir#\\acme.ini"
section = "Main"
key = "Mode"
value = "full"
[[file_edits]]
file = "#InstallDir#\\empty.dat"
text = "added"
append = true
)"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(Read()), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  // Each expected line must appear verbatim with its indentation; the quotes inside the run
  // arguments are printed unescaped between the outer quotes.
  for (const char* line : {"Add/Remove Programs\n", "  DisplayVersion  \"3.1\"\n", "  Publisher       \"Acme Tools\"\n",
                           "  URLInfoAbout    \"https://acme.example/\"\n",
                           "  DisplayIcon     installed file \"app.exe\"\n",
                           "      run        run:finish-page,run-wait, arguments \"/welcome \"first run\"\"\n",
                           "    HKCU\\Software\\Acme \"Path\" = text \"#InstallDir#\"\n",
                           "    #InstallDir#\\acme.ini [Main] Mode = \"full\"\n",
                           "    #InstallDir#\\empty.dat: \"added\" at the end\n"})
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  // A file that is not run has no run line.
  size_t empty = listing.find("empty.dat ");
  ASSERT_NE(empty, std::string::npos) << listing;
  // The position after the next newline is the start of the row that follows empty.dat, and its
  // first ten characters must not be the run marker.
  EXPECT_NE(listing.compare(listing.find('\n', empty) + 1, 10, "      run "), 0) << listing;
}

// zlib-max, for the whole project or for one file, gives a smaller setup program whose files
// lading's own zlib reader verifies and extracts as written.
TEST_F(LadingCli, ZlibMaxGivesASmallerSetupThatVerifiesAndExtracts) {
  // Builds about 150000 characters from six words chosen by the same linear-congruential step as
  // Noise: text that compresses well, so the extra effort of zlib-max shows in the size.
  static const char* const kWords[] = {"install ", "folder ", "setup ", "window ", "file ", "the "};
  std::string words;
  for (uint32_t x = 5; words.size() < 150000;) words += kWords[((x = x * 1103515245u + 12345u) >> 16) % 6];
  WriteAll(dir_ / "project" / "files" / "words.txt", Bytes(words.begin(), words.end()));
  // The head ends with "compression = ", so each case only appends the value.
  const std::string head = "[product]\nname = \"Max\"\n[output]\ncompression = ";
  const std::string files = "[[files]]\nsource = \"files/app.exe\"\n[[files]]\nsource = \"files/words.txt\"\n";
  struct Case { const char* what; std::string toml; };
  // In the second case the appended compression line follows the last [[files]] table, so it
  // applies to words.txt alone while the project stays at zlib.
  const Case cases[] = {
      {"zlib-max for the project", head + "\"zlib-max\"\n" + files},
      {"zlib-max for one file", head + "\"zlib\"\n" + files + "compression = \"zlib-max\"\n"},
  };
  fs::create_directories(dir_ / "out");
  // The plain zlib build goes to its own file, and its size is the baseline that both zlib-max
  // cases must beat.
  ASSERT_EQ(Build(head + "\"zlib\"\n" + files, "out/zlib.exe"), 0);
  uintmax_t zlibSize = fs::file_size(dir_ / "out/zlib.exe");
  for (const Case& c : cases) {
    // Removing the previous case's extraction keeps stale files from satisfying this case's
    // comparisons.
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

// "smallest" keeps data that neither zlib nor bzip2 makes smaller (already compressed files)
// in zlib's stored blocks: the method byte, zlib's 6 bytes and 5 bytes per 64 KB block more
// than the file, where both methods would add far more on large noise.
TEST_F(LadingCli, SmallestStoresWhatNeitherMethodShrinks) {
  // 1 and 300 bytes fit in one stored block; 200000 bytes spans several.
  struct Case { const char* name; size_t size; };
  const Case cases[] = {{"one.bin", 1}, {"small.bin", 300}, {"large.bin", 200000}};
  std::string toml = "[product]\nname = \"Stored\"\n[output]\ncompression = \"smallest\"\n";
  for (const Case& c : cases) {
    // The seed is the size, so each file differs and the check at the end can regenerate it.
    WriteAll(dir_ / "project" / "files" / c.name, Noise(c.size, static_cast<uint32_t>(c.size)));
    toml += "[[files]]\nsource = \"files/" + std::string(c.name) + "\"\n";
  }
  toml += "[[files]]\nsource = \"files/sub/deep/notes.txt\"\n";  // compresses: stays compressed
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(toml), 0);
  // Parses the setup program directly so the packed sizes of individual entries can be checked.
  reader::SetupImage setup = reader::ReadSetup((dir_ / "out/setup.exe").string());
  ASSERT_EQ(setup.languages.size(), 1u);
  size_t checked = 0;
  for (const reader::FileInfo& f : setup.languages[0].files) {
    // The first string of an entry is its installed name.
    if (f.strings[0] == "notes.txt") {
      // 20000 repeated 'n' bytes must shrink below 1000, proving that "smallest" still compresses
      // what it can.
      EXPECT_LT(f.packedSize, 1000u);
      ++checked;
    }
    for (const Case& c : cases) {
      if (f.strings[0] != c.name) continue;
      // Rounds up to whole blocks of 65535 bytes: 200000 gives (200000 + 65534) / 65535 = 4 blocks
      // and a bound of 200000 + 1 + 6 + 20 = 200027, while 1 byte gives one block and a bound of
      // 13.
      size_t blocks = (c.size + 65534) / 65535;
      EXPECT_LE(f.packedSize, c.size + 1 + 6 + 5 * blocks) << c.name;
      ++checked;
    }
  }
  // Four is notes.txt plus the three noise files, so each was found exactly once.
  EXPECT_EQ(checked, 4u);
  EXPECT_EQ(RunVerify(Read()), 0);
  ASSERT_EQ(RunExtract(Read()), 0);
  for (const Case& c : cases)
    EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / c.name), Noise(c.size, static_cast<uint32_t>(c.size)))
        << c.name;
}

// Two builds of one project into different output names must match byte for byte, so the output
// name and the build moment leave no trace in the bytes.
TEST_F(LadingCli, TheSameProjectGivesTheSameBytes) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(kProject, "out/first.exe"), 0);
  ASSERT_EQ(Build(kProject, "out/second.exe"), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "out/first.exe"), lading_test::ReadWholeFile(dir_ / "out/second.exe"));
}

// Each case must fail with exit code 1 and leave the output folder empty: no finished file and no
// temporary file beside it.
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
    // Any entry still in the output folder is reported by path as a failure.
    for (const auto& e : fs::directory_iterator(dir_ / "out")) ADD_FAILURE() << "left behind: " << e.path();
  }
  // An engine image so large that the package would start beyond offset 200000.
  WriteAll(dir_ / "engine" / "engine.exe", Bytes(199995, 0));
  // This engine replaces the fixture's one only for the rest of this test; SetUp writes the
  // 4096-byte engine again before the next test.
  EXPECT_EQ(Build(kProject), 1);
  EXPECT_FALSE(fs::exists(dir_ / "out/setup.exe"));
}

// The engine reads names and texts as ANSI bytes: each language's records carry them in its
// code page, and extract gives back UTF-8 names.
TEST_F(LadingCli, NamesAndTextsTravelInTheLanguagesCodePage) {
  fs::create_directories(dir_ / "out");
  const std::string cafe = "Caf\xC3\xA9.txt";                                     // Café.txt
  const std::string program = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";  // Программа
  // u8path reads the bytes as UTF-8 on every platform, so the source name matches the TOML's UTF-8
  // name.
  WriteAll(dir_ / "project" / "files" / fs::u8path(cafe), Bytes{'c'});
  // The second language is given a product name and an uninstall question in UTF-8, while the file
  // entry belongs to language 0 alone.
  ASSERT_EQ(Build("[product]\nname = \"Cafe\"\n[[language]]\nname = \"English\"\n"
                  "[[language]]\nname = \"Russian\"\nid = 0x0419\nproduct_name = \"" + program + "\"\n"
                  "uninstaller_texts = { question = \"\xD0\xA3\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xB8\xD1\x82\xD1\x8C {product}?\" }\n"
                  "[[files]]\nsource = \"files/" + cafe + "\"\nlanguages = [0]\n"),
            0);
  reader::SetupImage setup = reader::ReadSetup((dir_ / "out/setup.exe").string());
  ASSERT_EQ(setup.languages.size(), 2u);
  bool found = false;
  // found is ORed over every entry, so the name may sit at any position in the list.
  for (const reader::FileInfo& f : setup.languages[0].files) found |= f.strings[0] == "Caf\xE9.txt";
  EXPECT_TRUE(found) << "the name in code page 1252";
  // RecordText reads the text at the product-name offset of the second language's record.
  EXPECT_EQ(reader::RecordText(setup.languages[1].record, kProductNameOffsetAt),
            "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0") << "the product name in code page 1251";
  // The uninstaller asks in each language: English by default, the project's text otherwise.
  auto holds = [](const Bytes& b, const std::string& text) {
    Bytes wanted(text.begin(), text.end());
    return std::search(b.begin(), b.end(), wanted.begin(), wanted.end()) != b.end();
  };
  // The English uninstaller's default question carries the product name, here "Cafe".
  EXPECT_TRUE(holds(setup.languages[0].uninstallData, "Do you want to remove Cafe"));
  EXPECT_TRUE(holds(setup.languages[1].uninstallData,
                    "\xD3\xE4\xE0\xEB\xE8\xF2\xFC \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0?"))
      << "Удалить Программа? in code page 1251";
  // Columns stay in line after a name with non-ASCII letters: the size column ends at the
  // same code point on every row.
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(Read()), 0);
  std::string english = testing::internal::GetCapturedStdout();
  // Finds the row that starts with four spaces and the name, takes the first digit at or after
  // byte 44 as the start of the size column, runs to the end of its digits, and counts the code
  // points before that point by skipping UTF-8 continuation bytes (10xxxxxx). Café.txt is 9 bytes
  // but 8 code points, so padding counted in bytes would end its column one earlier than the
  // uninstaller's row.
  auto sizeColumnEnd = [&english](const std::string& name) {
    size_t at = english.find("    " + name);
    // Zero means the row was not found, which is why the first check below asks for a nonzero
    // result.
    if (at == std::string::npos) return size_t{0};
    size_t end = english.find('\n', at);
    std::string line = english.substr(at, end - at);
    size_t sizeEnd = line.find_first_of("0123456789", 44);
    while (sizeEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[sizeEnd]))) ++sizeEnd;
    size_t columns = 0;
    for (size_t i = 0; i < sizeEnd && i < line.size(); ++i) columns += (line[i] & 0xC0) != 0x80;
    return columns;
  };
  EXPECT_NE(sizeColumnEnd(cafe), 0u) << english;
  EXPECT_EQ(sizeColumnEnd(cafe), sizeColumnEnd("uninstall.exe")) << english;
  ASSERT_EQ(RunExtract(Read()), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / fs::u8path(cafe)), Bytes{'c'});
  ReadOptions russian = Read();
  // The code page tells inspect how to turn the Russian record's single-byte texts into UTF-8 for
  // output.
  russian.codePage = 1251;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunInspect(russian), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  // The product name comes back as the same UTF-8 bytes the project gave.
  EXPECT_NE(listing.find("product       " + program), std::string::npos) << listing;
}

TEST_F(LadingCli, SplitPackagesAreReadAcrossTheirDataFiles) {
  fs::create_directories(dir_ / "out");
  std::string toml = std::string(kProject) + "\n";
  // The 24 replaced characters are exactly the "smallest" compression line; with 10K data files,
  // the payload spills into setup.D01 and setup.D02.
  toml.replace(toml.find("compression = \"smallest\""), 24, "compression = \"zlib\"\ndata_file_size = \"10K\"");
  ASSERT_EQ(Build(toml), 0);
  EXPECT_TRUE(fs::exists(dir_ / "out/setup.D01"));
  EXPECT_TRUE(fs::exists(dir_ / "out/setup.D02"));
  EXPECT_EQ(RunVerify(Read()), 0);
  ASSERT_EQ(RunExtract(Read()), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted" / "app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  // A missing data file is named once, whatever the number of files stored in it.
  fs::remove(dir_ / "out/setup.D02");
  // Counts occurrences, starting each search one character past the last match.
  auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunVerify(Read()), 1);
  std::string message = testing::internal::GetCapturedStderr();
  // One message for the missing file, however many entries point into it.
  EXPECT_EQ(count(message, "setup.D02 is missing"), 1u) << message;
  // Entries stored in the missing file are not also reported as lying beyond the data.
  EXPECT_EQ(count(message, "lies beyond"), 0u) << message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunExtract(Read()), 1);
  message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(message, "setup.D02 is missing"), 1u) << message;
  testing::internal::CaptureStdout();
  // Inspect still succeeds without the data file and notes its absence once.
  EXPECT_EQ(RunInspect(Read()), 0);
  message = testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(message, "setup.D02 is missing"), 1u) << message;
}

// data_file_size names what one disc holds: setup.exe (engine, records and the payload's
// start) fits the first disc, each data file a disc of its own; a disc too small for the
// setup program's own bytes is refused with the figures.
TEST_F(LadingCli, DiscLayoutsFitTheirCapacity) {
  struct Media { const char* name; uint64_t bytes; };
  const Media media[] = {{"floppy", 1457664},
                         {"cd650", 333000ull * 2048 - 1048576},
                         {"cd700", 360000ull * 2048 - 1048576},
                         {"dvd", 2298496ull * 2048 - 1048576}};
  // Each named medium maps to a fixed byte count; floppy is the one value the cases below use.
  for (const Media& m : media) EXPECT_EQ(authoring::MediaCapacity(m.name), m.bytes) << m.name;
  // A name MediaCapacity does not know gives a result that tests false.
  EXPECT_FALSE(authoring::MediaCapacity("1.44M"));

  // 3.5 MB of incompressible data needs several discs at any of the sizes below.
  WriteAll(dir_ / "project" / "files" / "big.bin", Noise(3500000, 7));
  fs::create_directories(dir_ / "out");
  const std::string files = "[[files]]\nsource = \"files/big.bin\"\n[[files]]\nsource = \"files/app.exe\"\n";
  struct Case { const char* size; uint64_t capacity; size_t dataFiles; };
  // "floppy" and the same number written plainly must give the same layout. With about 3.5 MB of
  // payload, floppy discs give setup.exe plus 2 data files, while 1M discs give setup.exe plus 3,
  // since three megabytes (3145728 bytes) are too few.
  const Case cases[] = {{"\"floppy\"", 1457664, 2}, {"1457664", 1457664, 2}, {"\"1M\"", 1048576, 3}};
  for (const Case& c : cases) {
    // Clears the output folder so the data files of an earlier case are not counted.
    for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
    ASSERT_EQ(Build("[product]\nname = \"Discs\"\n[output]\ndata_file_size = " + std::string(c.size) + "\n" + files), 0)
        << c.size;
    // setup.exe is filled to exactly the capacity before anything goes into a data file.
    EXPECT_EQ(fs::file_size(dir_ / "out/setup.exe"), c.capacity) << c.size << ": the first disc is filled";
    size_t dataFiles = 0;
    // DataFileName gives the name of the nth data file, and the loop stops at the first number
    // with no file.
    for (uint32_t n = 1; fs::exists(dir_ / ("out/" + fs::path(writer::DataFileName("setup.exe", n)).string())); ++n) {
      EXPECT_LE(fs::file_size(dir_ / ("out/" + writer::DataFileName("setup.exe", n))), c.capacity) << c.size << " " << n;
      ++dataFiles;
    }
    EXPECT_EQ(dataFiles, c.dataFiles) << c.size;
    EXPECT_EQ(RunVerify(Read()), 0) << c.size;
  }
  // The engine image alone (4,096 bytes here) fills a disc of 4K.
  testing::internal::CaptureStderr();
  // With 4K discs, the 4096-byte engine leaves no room for the records, so the build is refused.
  EXPECT_EQ(Build("[product]\nname = \"Discs\"\n[output]\ndata_file_size = \"4K\"\n" + files), 1);
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("a disc of 4096 bytes cannot hold the setup program"), std::string::npos) << message;
}

TEST_F(LadingCli, ReadsASetupProgramItDidNotMake) {
  // The golden image comes from a separate helper, so this checks reading a setup program that
  // RunBuild did not make.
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
  // Skips the four checksum bytes to reach the size field; the shown bytes 5, 0, 0, 0 hold the
  // size 5 with the low byte first.
  size_t sizeAt = static_cast<size_t>(sizeField - golden.begin()) + 4;
  Bytes hugeSize = golden;  // a damaged size must not make the reader allocate 4 GB
  // With the low byte first, these four bytes make the size just under 4 GB.
  hugeSize[sizeAt] = 0xF0;
  hugeSize[sizeAt + 1] = hugeSize[sizeAt + 2] = hugeSize[sizeAt + 3] = 0xFF;
  Bytes smallSize = golden;
  // A size of 3 is smaller than the five bytes actually stored.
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
    // Every failure message names the program, whatever the damage.
    EXPECT_NE(message.find("lading: "), std::string::npos) << c.name;
    // extract stops at the damaged file and leaves nothing half-made of it.
    testing::internal::CaptureStderr();
    EXPECT_NE(RunExtract(Read(c.name)), 0) << c.name;
    // Reads and discards the captured error so the next capture starts empty.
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
  // app.exe and the sub folder are downloaded, and app.exe is also installed from the payload into
  // "inside", so one source is stored both ways.
  std::string toml = "[product]\nname = \"Pieces\"\n[download]\nlocation = \"http://example.com/p/\"\n"
                     "[[files]]\nsource = \"files/app.exe\"\ndownload = true\n"
                     "[[files]]\nsource = \"files/sub\"\nfolder = \"data\"\ndownload = true\n"
                     "[[files]]\nsource = \"files/app.exe\"\nfolder = \"inside\"\n";
  ASSERT_EQ(Build(toml, "out/app.exe"), 0);
  fs::path pieces = dir_ / "out" / "app_pieces";
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(pieces)) names.push_back(e.path());
  // Two pieces: app.exe and notes.txt, the only file in the sub folder.
  ASSERT_EQ(names.size(), 2u);
  // Two copies of app.exe in the payload would push the size past the engine plus twice its 12000
  // bytes.
  EXPECT_LT(fs::file_size(dir_ / "out/app.exe"), 4096u + 12000u + 12000u) << "app.exe is inside once, not twice";
  reader::SetupImage setup = reader::ReadSetup((dir_ / "out/app.exe").string());
  // The settings record carries the [download] location as written.
  EXPECT_EQ(reader::RecordText(setup.settings, kSettingsDownloadLocationAt), "http://example.com/p/");
  // Each downloaded entry's piece is named after its data offset, with ".bin" appended.
  for (const reader::FileInfo& f : setup.languages[0].files)
    if (f.flags & Download)
      EXPECT_TRUE(fs::exists(pieces / (std::to_string(f.dataOffset) + ".bin"))) << f.strings[0];

  ReadOptions withPieces = Read("out/app.exe");
  withPieces.piecesFolder = pieces.string();
  testing::internal::CaptureStdout();
  // Without a pieces folder, verify still succeeds but counts the downloaded files it skipped.
  EXPECT_EQ(RunVerify(Read("out/app.exe")), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("2 downloaded files not verified"), std::string::npos);
  EXPECT_EQ(RunVerify(withPieces), 0);
  // Extract without pieces fails because downloaded files would be left out.
  EXPECT_EQ(RunExtract(Read("out/app.exe")), 1) << "files left out";
  fs::remove_all(dir_ / "extracted");
  ASSERT_EQ(RunExtract(withPieces), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/inside/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/data/deep/notes.txt"),
            lading_test::ReadWholeFile(dir_ / "project/files/sub/deep/notes.txt"));

  // Takes whichever piece the directory listing gives first; every damage row applies to that one
  // piece.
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
    // Writes the good piece back after each row so each kind of damage is tested alone.
    WriteAll(piece, good);
  }

  // A build without downloads takes away the earlier build's pieces.
  ASSERT_EQ(Build("[product]\nname = \"Pieces\"\n[[files]]\nsource = \"files/app.exe\"\n", "out/app.exe"), 0);
  // The second build has no downloads, so the pieces folder beside out/app.exe must be gone.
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
  // Each invalid download setting must fail the build with a nonzero exit code.
  for (const Row& r : rows) EXPECT_NE(Build(r.toml, "out/bad.exe"), 0) << r.what;
  // The location is 19 + 240 + 1 = 260 characters.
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
  // An exact copy of app.exe in a second source folder.
  WriteAll(dir_ / "project/files/copy/app.exe", lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  std::string toml = "[product]\nname = \"Twice\"\n[[files]]\nsource = \"files/app.exe\"\n"
                     "[[files]]\nsource = \"files/copy/app.exe\"\nfolder = \"copy\"\n";
  ASSERT_EQ(Build(toml, "out/shared.exe"), 0);
  ASSERT_EQ(Build(toml + "[output]\ndata_file_size = \"1M\"\n", "out/split.exe"), 0);
  ASSERT_EQ(Build("[product]\nname = \"Once\"\n[[files]]\nsource = \"files/app.exe\"\n", "out/once.exe"), 0);
  // Sharing: the second copy costs no payload bytes (the setups differ only in their records).
  uintmax_t once = fs::file_size(dir_ / "out/once.exe"), shared = fs::file_size(dir_ / "out/shared.exe");
  // The shared build may exceed the single-file build by at most 200 bytes, room for the second
  // entry's records but not for its 12000 bytes of noise.
  EXPECT_LT(shared, once + 200);
  // With data_file_size set, the 12000 noise bytes are stored a second time, so the gap exceeds
  // 10000 bytes.
  EXPECT_GT(fs::file_size(dir_ / "out/split.exe"), once + 10000);  // a split payload keeps both
  ASSERT_EQ(RunExtract(Read("out/shared.exe")), 0);
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/copy/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
  EXPECT_EQ(lading_test::ReadWholeFile(dir_ / "extracted/app.exe"), lading_test::ReadWholeFile(dir_ / "project/files/app.exe"));
}

// The setup program's name from the project, --strict, and a file that cannot be written
// named with the reason.
TEST_F(LadingCli, OutputNameStrictWarningsAndWriteFailures) {
  // The version comes from the define V, the output name from the template, and a Spanish language
  // with no texts of its own, which draws the fall-back warning.
  const std::string project = "[product]\nname = \"Named\"\nversion = \"{V}\"\n[output]\nfile = \"{product}-{version}.exe\"\n"
                              "[[language]]\nid = 0x0C0A\nname = \"Espanol\"\n[[files]]\nsource = \"files/app.exe\"\n";
  // No output path is set, so the template's file name is placed beside the project file.
  std::ofstream(dir_ / "project" / "lading.toml") << project;
  BuildOptions o;
  o.projectPath = (dir_ / "project" / "lading.toml").string();
  o.engineFolder = (dir_ / "engine").string();
  o.loudness.quiet = true;
  o.defines = {"V=3.1"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild(o, "lading"), 0);
  std::string warned = testing::internal::GetCapturedStderr();
  // {product} becomes "Named" and {version} becomes the V define, 3.1.
  EXPECT_TRUE(fs::exists(dir_ / "project" / "Named-3.1.exe"));
  EXPECT_NE(warned.find("warning: "), std::string::npos) << warned;
  EXPECT_NE(warned.find("fall back to english"), std::string::npos) << warned;

  // With strict, the one warning becomes an error: exit code 1 and no file written. The earlier
  // file is removed first, so the exists check sees only this run.
  o.strict = true;
  fs::remove(dir_ / "project" / "Named-3.1.exe");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild(o, "lading"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--strict: 1 warnings are errors"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "project" / "Named-3.1.exe"));

  o.strict = false;
  // A define with no '=' and value is a command-line error, exit code 2, not a project failure.
  o.defines = {"V"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild(o, "lading"), 2);  // -D without a value
  testing::internal::GetCapturedStderr();

  o.defines = {"V=1"};
  // The folder of the output path is missing, so the build fails and names that folder.
  o.outputPath = (dir_ / "nodir" / "x" / "setup.exe").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild(o, "lading"), 1);
  std::string failed = testing::internal::GetCapturedStderr();
  EXPECT_NE(failed.find("cannot write " + o.outputPath + ": the folder " + (dir_ / "nodir" / "x").string() +
                        " does not exist"),
            std::string::npos)
      << failed;
}

}  // namespace
}  // namespace lading::cli

namespace lading::cli {
namespace {

// The conventions of the command line: exit codes 0, 1 and 2 only, the program named
// "lading" whatever path started it, unknown commands and options named, --quiet and
// --verbose on every command, the reason a file cannot be written or read.
TEST_F(LadingCli, TheCommandLineKeepsItsConventions) {
  fs::create_directories(dir_ / "out");
  ASSERT_EQ(Build(kProject), 0);
  WriteAll(dir_ / "notes.txt", Bytes(5000, 'x'));
  // The setup built above is the target of the verify, inspect and extract cases, and the project
  // and engine serve the build cases.
  const std::string setup = (dir_ / "out/setup.exe").string(), project = (dir_ / "project/lading.toml").string();
  const std::string engine = (dir_ / "engine").string();
  struct Case {
    std::vector<std::string> arguments;  // after the program's path
    int exitCode;
    std::string out;                     // expected in stdout, "" when stdout must stay empty
    std::string err;                     // expected in stderr, "" when stderr must stay empty
  };
  const Case cases[] = {
      {{"bogus"}, 2, "", "lading: unknown command \"bogus\" (the commands are build, inspect"},
      {{"version"}, 2, "", "did you mean lading --version?"},
      {{}, 2, "", "lading: A subcommand is required"},
      {{"build"}, 2, "", "project is required"},
      {{"verify", setup, "--frobnicate"}, 2, "", "--frobnicate"},
      {{"verify", setup, "--quiet", "--verbose"}, 2, "", "exclude each other"},
      {{"build", "--help"}, 0, "Usage: lading build [OPTIONS] project", ""},
      {{"--help"}, 0, "Exit codes: 0 done, 1 the project", ""},
      {{"verify", setup, "--quiet"}, 0, "", ""},
      {{"verify", setup, "-v"}, 0, "verified app.exe", ""},
      {{"inspect", setup, "-q"}, 0, "", ""},
      {{"extract", setup, "-d", (dir_ / "x").string(), "--verbose"}, 0, "notes.txt", ""},
      {{"extract", setup, "-d", (dir_ / "y").string(), "--quiet"}, 0, "", ""},
      {{"inspect", (dir_ / "notes.txt").string()}, 1, "",
       "is not a setup program made by lading or a compatible tool"},
      {{"build", project, "--engine", engine, "-q", "-o", (dir_ / "nodir/x/setup.exe").string()}, 1, "",
       "cannot write " + (dir_ / "nodir/x/setup.exe").string() + ": the folder " + (dir_ / "nodir/x").string() +
           " does not exist"},
      {{"build", project, "--engine", engine, "--verbose", "-o", (dir_ / "out/v.exe").string()}, 0, "",
       "engine: from a folder, 4096 bytes"},
  };
  for (const Case& c : cases) {
    // The first argument is a long absolute program path; the check at the end ensures none of its
    // folder part reaches the output, since the program always calls itself "lading".
    std::vector<std::string> arguments{"/home/someone/build/native/authoring/lading"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Each case starts from default BuildOptions, so nothing from the fixture's Build helper
    // carries over.
    int code = RunCommandLine(arguments, "lading 0.0.0", BuildOptions{});
    std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode) << line << "\n" << err;
    // An empty expectation means the stream must stay completely empty, which is how the quiet
    // cases are checked.
    if (!c.out.empty()) EXPECT_NE(out.find(c.out), std::string::npos) << line << "\n" << out;
    else EXPECT_EQ(out, "") << line;
    if (!c.err.empty()) EXPECT_NE(err.find(c.err), std::string::npos) << line << "\n" << err;
    else EXPECT_EQ(err, "") << line;
    // The folder part of the program path must not appear on either stream, in any case.
    EXPECT_EQ((out + err).find("/home/someone"), std::string::npos) << line << "\n" << out << err;
  }
}

}  // namespace
}  // namespace lading::cli
