// Setup programs built from project files are read by the engine's own loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "builder/build_package.h"
#include "stand_in_build_inputs.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "package_test_support.h"
#include "project/project_file.h"
#include "messages/text_table.h"
#include "package/entry_fields.h"

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::authoring::BuildInputs;
using lading::authoring::Project;
using lading::authoring::ProjectError;
using lading::authoring::ProjectResult;

class BuilderTest : public PackageTest {
 protected:
  Project Read(const std::string& toml) {
    fs::create_directories(folder_ + "files");
    std::ofstream(folder_ + "files/a.txt") << "alpha";
    std::ofstream(folder_ + "files/b.txt") << std::string(10000, 'b');
    ProjectResult r = lading::authoring::ReadProjectText(toml, folder_ + "lading.toml");
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->Describe();
    return std::get<Project>(r);
  }
  BuildInputs Inputs() { return lading_test::StandInBuildInputs(); }
};

TEST_F(BuilderTest, TheEngineLoadsWhatTheBuilderWrites) {
  Project p = Read(R"(
[product]
name = "Round Trip"
[install]
folder = "C:\\Apps\\{product}"
[[files]]
source = "files/*.txt"
)");
  lading::writer::SetupFile setup = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  ASSERT_TRUE(LoadBytes(setup.setup)) << lading::LastShownMessage();
  EXPECT_EQ(lading::gState.languageCount, 1u);
  EXPECT_STREQ(lading::gState.installFolder, "C:\\Apps\\Round Trip");
  EXPECT_STREQ(lading::GetText(7, 0), "Round Trip Setup");
  EXPECT_EQ(lading::gState.entryCount, 3u);  // the uninstaller, a.txt, b.txt
  EXPECT_EQ(lading::gState.uninstallerSize, 2048u);
  // The uninstaller's own data: its texts and the Uninstall key's name travel per language.
  ASSERT_GT(lading::gState.uninstallDataSizes[0], 8u);
  std::string data(reinterpret_cast<const char*>(lading::gState.uninstallData[0]),
                   lading::gState.uninstallDataSizes[0]);
  EXPECT_EQ(lading::ReadU16(lading::gState.uninstallData[0]), 0x1239u);  // texts first
  EXPECT_NE(data.find("Round Trip"), std::string::npos);
}

TEST_F(BuilderTest, OutputIsDeterministic) {
  Project p = Read("[product]\nname = \"Same\"\n[output]\ncompression = \"smallest\"\n"
                   "[[files]]\nsource = \"files\"\n");
  auto first = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  auto second = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  EXPECT_EQ(first.setup, second.setup);
}

// Two files that the engine would put at one place for one Windows version overwrite each
// other during installation; the builder refuses them, naming both lines.
TEST_F(BuilderTest, FilesThatWouldOverwriteEachOtherAreRefused) {
  const std::string head = "[product]\nname = \"Twice\"\n";  // the files start on line 3
  struct Case { std::string files; int line; const char* what; };  // line 0: no error
  const Case cases[] = {
      {"[[files]]\nsource = \"files/a.txt\"\n[[files]]\nsource = \"files/b.txt\"\nname = \"A.TXT\"\n", 5,
       "line 3"},
      // install-flat keeps the base name only: sub\a.txt lands in the install folder itself
      {"[[files]]\nsource = \"files/a.txt\"\n[[files]]\nsource = \"files/a.txt\"\n"
       "destination = \"install-flat\"\nfolder = \"sub\"\n", 5, "line 3"},
      {"[[files]]\nsource = \"files/a.txt\"\nname = \"uninstall.exe\"\n", 3, "the uninstaller"},
      // apart: other folder, other Windows versions, other languages, other destination kind
      {"[[files]]\nsource = \"files/a.txt\"\n[[files]]\nsource = \"files/a.txt\"\nfolder = \"sub\"\n", 0, ""},
      {"[[files]]\nsource = \"files/a.txt\"\nplatforms = [\"win95\", \"win98\"]\n[[files]]\n"
       "source = \"files/b.txt\"\nname = \"a.txt\"\nplatforms = [\"winxp\"]\n", 0, ""},
      {"[[language]]\n[[language]]\nid = 0x0407\n[[files]]\nsource = \"files/a.txt\"\nlanguages = [0]\n"
       "[[files]]\nsource = \"files/b.txt\"\nname = \"a.txt\"\nlanguages = [1]\n", 0, ""},
      {"[[files]]\nsource = \"files/a.txt\"\n[[files]]\nsource = \"files/a.txt\"\ndestination = \"windows\"\n", 0,
       ""},
  };
  for (const Case& c : cases) {
    Project p = Read(head + c.files);
    try {
      lading::authoring::BuildSetup(p, Inputs(), nullptr);
      EXPECT_EQ(c.line, 0) << c.files << ": built";
    } catch (const lading::authoring::BuildError& e) {
      EXPECT_EQ(e.line, c.line) << c.files << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      EXPECT_NE(c.line, 0) << e.what();
    }
  }
}

// What only the build finds is named at the key and line of the project file, as the
// reader's mistakes are: a path the engine could not hold (counted with the folder variables
// expanded, as the engine counts), a text too long, a name the language's code page lacks.
TEST_F(BuilderTest, BuildErrorsNameTheKeyAndLine) {
  const std::string head = "[product]\nname = \"X\"\n[install]\n";  // folder on line 4
  const std::string longFolder = "folder = \"#Program Files#\\\\" + std::string(230, 'a') + "\"\n";
  struct Case { std::string toml; int line; const char* key; std::vector<std::string> message; };
  const Case cases[] = {
      {head + longFolder + "[[files]]\nsource = \"files/a.txt\"\nfolder = \"data/more\"\n", 4, "install.folder",
       {"with \"data\\more\\a.txt\" (line 5)", "263 characters; the engine takes at most 259",
        "#Program Files# as C:\\Program Files"}},
      {head + longFolder + "[[files]]\nsource = \"files/a.txt\"\n", 4, "install.folder",
       {"with \"uninstall.exe\"", "261 characters"}},  // 17 + 230 + 1 + 13
      {head + "[[language]]\ntexts = { \"7.16\" = \"" + std::string(1100, 'm') + "\" }\n", 5,
       "language[0].texts.7.16", {"is 1100 characters long; the engine takes at most 1023"}},
      {"[product]\nname = \"\xD0\x9F\xD1\x80\xD0\xB8\"\n", 2, "product.name",
       {"code page 1252 of language 0 (English) cannot hold"}},
  };
  for (const Case& c : cases) {
    Project p = Read(c.toml);
    try {
      lading::authoring::BuildSetup(p, Inputs(), nullptr);
      ADD_FAILURE() << c.key << ": built";
    } catch (const lading::authoring::BuildError& e) {
      EXPECT_EQ(e.line, c.line) << e.what();
      EXPECT_EQ(e.file, folder_ + "lading.toml") << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.key) + ": ", 0), 0u) << e.what();
      for (const std::string& part : c.message) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
  // 258 characters fit: the same folder, two characters shorter.
  Project fits = Read(head + "folder = \"#Program Files#\\\\" + std::string(228, 'a') + "\"\n");
  EXPECT_NO_THROW(lading::authoring::BuildSetup(fits, Inputs(), nullptr));
}

// delta_base names another packed file by its installed name; the delta entry points at the
// base's entry, in another language's table when its own does not install the base.
TEST_F(BuilderTest, DeltaBasesAreResolvedOrRefused) {
  const std::string head =
      "[product]\nname = \"Delta\"\n[[language]]\n[[language]]\nname = \"Other\"\nid = 0x0407\n";
  const std::string base = "[[files]]\nsource = \"files/a.txt\"\nlanguages = [1]\n";  // lines 7-9
  struct Case { std::string files; int line; const char* what; };  // line 0: built
  const Case cases[] = {
      {base + "[[files]]\nsource = \"files/b.txt\"\ndelta_base = \"A.TXT\"\n", 0, ""},
      {base + "[[files]]\nsource = \"files/b.txt\"\ndelta_base = \"c.txt\"\n", 10, "names no packed file"},
      {base + "[[files]]\nsource = \"files/b.txt\"\ndelta_base = \"a.txt\"\n[[files]]\nsource = \"files/a.txt\"\n"
              "name = \"c.txt\"\ndelta_base = \"b.txt\"\n", 13, "itself stored as a delta"},
      {"[output]\ndata_file_size = \"1M\"\n" + base + "[[files]]\nsource = \"files/b.txt\"\ndelta_base = \"a.txt\"\n",
       12, "data_file_size"},
  };
  for (const Case& c : cases) {
    Project p = Read(head + c.files);
    try {
      lading::writer::SetupFile setup = lading::authoring::BuildSetup(p, Inputs(), nullptr);
      EXPECT_EQ(c.line, 0) << c.files << ": built";
      ASSERT_TRUE(LoadBytes(setup.setup)) << lading::LastShownMessage();
      // Language 0: the uninstaller, then b.txt as a delta of language 1's a.txt (entry 1).
      const lading::u8* entry = lading::FileEntryOfLanguage(0, 1);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(lading::FileEntryKind(entry), lading::DeltaEntry);
      EXPECT_EQ(lading::ReadU16(entry + lading::kEntryDataListAt), 1u);
      EXPECT_EQ(lading::ReadU32(entry + lading::kEntryDataIndexAt), 1u);
      EXPECT_EQ(lading::FileEntrySize(entry), 10000u);
      EXPECT_LT(lading::ReadU32(entry + lading::kEntryPackedSizeAt), 100u);
    } catch (const lading::authoring::BuildError& e) {
      EXPECT_EQ(e.line, c.line) << c.files << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      EXPECT_NE(c.line, 0) << e.what();
    }
  }
}

}  // namespace
}  // namespace lading_test
