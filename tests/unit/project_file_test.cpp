/*
 * Tests reading a TOML project into either a Project or a ProjectError. It covers sections, page
 * lists, languages and their built-in texts, files with flags, compression and registration kinds,
 * and errors named by line and key. The fixture makes a temporary folder with three source files.
 * Read passes the TOML text with a project path inside that folder, and relative sources resolve
 * from there. The built-in text tables are also checked against each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/code_page.h"
#include "project/default_texts.h"
#include "project/names.h"
#include "project/project_file.h"
#include "temp_folder.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder holding files/app.exe, files/readme.txt and files/docs/guide.txt,
// which TearDown removes again.
class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(lading_test::MakeTempFolder("project")).parent_path();
    fs::create_directories(folder_ / "files" / "docs");
    Write("files/app.exe", "MZ program");
    Write("files/readme.txt", "read me");
    Write("files/docs/guide.txt", "guide");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // No lading.toml is written. The path only gives the folder that sources are found in and the
  // file name that errors report.
  ProjectResult Read(const std::string& toml) {
    return ReadProjectText(toml, (folder_ / "lading.toml").string());
  }

  fs::path folder_;
};

TEST_F(ProjectFileTest, ReadsAFullProject) {
  ProjectResult r = Read(R"(
[product]
name = "Demo"
version = "2.1"

[install]
folder = "#Program Files#\\{product}"
folder_registry = { root = "HKCU", key = "Software\\Demo", value = "Folder" }

[wizard]
pages = ["welcome", "licence", "folder", "progress", "finish"]

[output]
compression = "bzip2"
data_file_size = "1.44M"

[[language]]
texts = { "7.0" = "Demo Setup" }

[[files]]
source = "files/app.exe"
flags = ["check-version", "shared"]
platforms = ["winxp", "win2000"]

[[files]]
source = "files/docs"
folder = "doc"
read_only = true
)");
  ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
  const Project& p = std::get<Project>(r);
  EXPECT_EQ(p.productName, "Demo");
  EXPECT_EQ(p.compression, Compression::Bzip2);
  // "1.44M" is 1.44 × 1048576 = 1509949.44, truncated to 1509949 bytes.
  EXPECT_EQ(p.dataFileSize, static_cast<uint64_t>(1.44 * 1048576));
  // Pages map to numbers in the listed order: welcome 0, licence 2, folder 3, progress 5, finish
  // 6.
  EXPECT_EQ(p.pageSequence, (std::vector<uint8_t>{0, 2, 3, 5, 6}));  // as listed
  ASSERT_TRUE(p.folderRegistry);
  // The root "HKCU" becomes 1.
  EXPECT_EQ(p.folderRegistry->root, 1u);
  ASSERT_EQ(p.languages.size(), 1u);
  EXPECT_EQ(p.languages[0].texts.at({7, 0}), "Demo Setup");
  // Texts not given come from the built-in English table, with {product} filled in.
  EXPECT_EQ(p.languages[0].texts.at({0, 0}), "Welcome to Demo Setup");
  // The install folder becomes the language's default folder, with {product} expanded and #Program
  // Files# kept as written.
  EXPECT_EQ(*p.languages[0].defaultFolder, "#Program Files#\\Demo");
  ASSERT_EQ(p.files.size(), 2u);
  EXPECT_EQ(p.files[0].packageName, "app.exe");
  // Each named flag sets its bit, and each of the two listed platforms adds one bit of its own.
  EXPECT_EQ(p.files[0].flags, lading::CheckVersion | lading::SharedFile | 0x40000u | 0x20000u);
  // A folder source adds the files under it, here only guide.txt, placed below the entry's folder
  // "doc" with a backslash.
  EXPECT_EQ(p.files[1].packageName, "doc\\guide.txt");
  // read_only sets a file option rather than a flag.
  EXPECT_EQ(p.files[1].fileOptions, lading::ReadOnlyAfterInstall);
  // A file that lists no platforms gets every platform bit.
  EXPECT_EQ(p.files[1].flags & lading::PlatformBits, lading::PlatformBits);
}

TEST_F(ProjectFileTest, ErrorsNameTheLineAndTheKey) {
  struct Case { const char* toml; int line; const char* key; const char* message; };
  const Case cases[] = {
      {"[product]\nname = \"X\"\ncolour = 1\n", 3, "product.colour", "unknown key"},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/missing.dll\"\n", 4, "files[0].source",
       "no file matches"},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\nflags = [\"sharde\"]\n", 5,
       "files[0].flags", "unknown flag \"sharde\""},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\nregister = \"dll\"\n", 5,
       "files[0].register", "unknown kind \"dll\""},
      {"[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\ndestination = \"windows\"\n"
       "register = \"font\"\n", 5, "files[0].destination", "needs destination \"fonts\""},
      {"[product]\nname = \"X\"\n[wizard]\npages = [\"welcome\", \"fnish\"]\n", 4, "wizard.pages",
       "unknown page \"fnish\""},
      {"[product]\nname = \"X\"\n[wizard.single_page]\nlanguage = 16\n", 4,
       "wizard.single_page.language", "must lie between 0 and 15"},
      {"[product]\nname = \"X\"\n[[language]]\ntexts = { \"7\" = \"x\" }\n", 4, "language[0].texts.7",
       "section.index"},
      {"[product]\nname = \"X\"\n[install]\nfolder = 5\n", 4, "install.folder", "must be a text"},
      {"[product]\nname = = \"X\"\n", 2, "", ""},
      {"[install]\nfolder = \"x\"\n", 1, "product", "is required"},
      {"[product]\nname = \"X\"\n[[language]]\ncode_page = 65001\n", 4, "language[0].code_page",
       "ANSI code page"},
      {"[product]\nname = \"X\"\n[[language]]\nuninstaller_texts = { qestion = \"?\" }\n", 4,
       "language[0].uninstaller_texts.qestion", "unknown key"},
      {"[product]\nname = \"X\"\n[wizard]\nlicence_file = \"gone.txt\"\n", 4, "wizard.licence_file",
       "cannot read \"gone.txt\""},
      {"[product]\nname = \"X\"\n[[language]]\ninformation_file = \"files\"\n", 4,
       "language[0].information_file", "cannot read"},
      {"[product]\nname = \"X\"\n[wizard]\npages = []\n", 4, "wizard.pages", "at least one page"},
      {"[product]\nname = \"X\"\n[output]\ncompression = \"zlib-9\"\n", 4, "output.compression",
       "must be zlib, zlib-max, bzip2 or smallest"},
  };
  for (const Case& c : cases) {
    ProjectResult r = Read(c.toml);
    ASSERT_TRUE(std::holds_alternative<ProjectError>(r)) << c.toml;
    const ProjectError& e = std::get<ProjectError>(r);
    EXPECT_EQ(e.line, c.line) << c.toml;
    EXPECT_EQ(e.key, c.key) << c.toml;
    // An empty expected message matches anything, since find("") returns 0.
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
    // Describe includes the project file's name.
    EXPECT_NE(e.Describe().find("lading.toml"), std::string::npos);
  }
}

// The pages a project gets without a [wizard] list, and the licence and information texts
// read from files: shared by every language unless one names its own or overrides the text.
TEST_F(ProjectFileTest, LicenceAndInformationFilesAndTheDefaultPages) {
  // The file starts with a UTF-8 byte order mark and mixes line ends. The expected text shows the
  // mark dropped, every line end made \r\n and trailing blank lines removed.
  Write("licence.txt", "\xEF\xBB\xBF" "First line\nSecond line\r\nThird\n\n");
  Write("lizenz.txt", "Erste Zeile\n");
  Write("info.txt", "Read this.");
  const std::string head = "[product]\nname = \"X\"\n";
  const std::string english = "[[language]]\n", german = "[[language]]\nid = 0x0407\n";
  struct Case {
    const char* what;
    std::string toml;
    std::vector<uint8_t> pages;
    std::vector<std::string> licences;  // text 2.3 of each language
    std::string information;            // text 1.2 of the first language
  };
  // Without a page list the pages are 0, 3, 4, 5, 6. A licence text adds page 2, and a second
  // language puts page 10 in front.
  const Case cases[] = {
      {"nothing given", head, {0, 3, 4, 5, 6}, {""}, ""},
      {"a licence for all", head + "[wizard]\nlicence_file = \"licence.txt\"\n", {0, 2, 3, 4, 5, 6},
       {"First line\r\nSecond line\r\nThird"}, ""},
      {"two languages", head + english + german, {10, 0, 3, 4, 5, 6}, {"", ""}, ""},
      {"a licence of the second language only", head + english + german + "licence_file = \"lizenz.txt\"\n",
       {10, 0, 2, 3, 4, 5, 6}, {"", "Erste Zeile"}, ""},
      {"the language's own file wins over the shared one",
       head + "[wizard]\nlicence_file = \"licence.txt\"\n" + english + german + "licence_file = \"lizenz.txt\"\n",
       {10, 0, 2, 3, 4, 5, 6}, {"First line\r\nSecond line\r\nThird", "Erste Zeile"}, ""},
      {"a text given in the project wins over the file",
       head + "[wizard]\nlicence_file = \"licence.txt\"\n" + english + "texts = { \"2.3\" = \"Short.\" }\n",
       {0, 2, 3, 4, 5, 6}, {"Short."}, ""},
      {"the pages as listed", head + "[wizard]\npages = [\"information\", \"finish\"]\ninformation_file = \"info.txt\"\n",
       {1, 6}, {""}, "Read this."},
  };
  for (const Case& c : cases) {
    ProjectResult r = Read(c.toml);
    ASSERT_TRUE(std::holds_alternative<Project>(r)) << c.what << ": " << std::get<ProjectError>(r).Describe();
    const Project& p = std::get<Project>(r);
    // When [wizard] lists pages, exactly those are used, as the last case shows.
    EXPECT_EQ(p.pageSequence, c.pages) << c.what;
    ASSERT_EQ(p.languages.size(), c.licences.size()) << c.what;
    // Every language has a licence text, empty when neither a file nor the project gives one.
    for (size_t i = 0; i < c.licences.size(); ++i)
      EXPECT_EQ(p.languages[i].texts.at(kLicenceTextKey), c.licences[i]) << c.what << ", language " << i;
    EXPECT_EQ(p.languages[0].texts.at(kInformationTextKey), c.information) << c.what;
  }
}

// A language id picks its built-in texts and own name; "base" picks them by name.
TEST_F(ProjectFileTest, BuiltInTextsFollowTheLanguageId) {
  struct Case { const char* language; const char* name; const char* next; const char* folderQuestion; };
  // 0x0807 gets German like 0x0407, while 0x0411 gets English. base picks the French texts and
  // name over the id.
  const Case cases[] = {
      {"id = 0x0409", "English", "&Next >", "The destination folder does not exist. Create it?"},
      {"id = 0x0407", "Deutsch", "&Weiter >", "Der Zielordner existiert nicht. Soll er erstellt werden?"},
      {"id = 0x0807", "Deutsch", "&Weiter >", "Der Zielordner existiert nicht. Soll er erstellt werden?"},
      {"id = 0x040C", "Fran\xC3\xA7" "ais", "&Suivant >", "Le dossier de destination n'existe pas. Faut-il le cr\xC3\xA9" "er ?"},
      {"id = 0x0411", "English", "&Next >", "The destination folder does not exist. Create it?"},
      {"id = 0x0407\nbase = \"french\"", "Fran\xC3\xA7" "ais", "&Suivant >",
       "Le dossier de destination n'existe pas. Faut-il le cr\xC3\xA9" "er ?"},
  };
  for (const Case& c : cases) {
    ProjectResult r = Read(std::string("[product]\nname = \"X\"\n[[language]]\n") + c.language + "\n");
    ASSERT_TRUE(std::holds_alternative<Project>(r)) << c.language << ": " << std::get<ProjectError>(r).Describe();
    const ProjectLanguage& lang = std::get<Project>(r).languages.at(0);
    EXPECT_EQ(lang.name, c.name) << c.language;
    // Text 8.1 holds the Next button label and 7.6 the question asked when the destination folder
    // is missing.
    EXPECT_EQ(lang.texts.at({8, 1}), c.next) << c.language;
    EXPECT_EQ(lang.texts.at({7, 6}), c.folderQuestion) << c.language;
  }
}

// Every built-in table has every text of the English one, each writable in its language's
// code page, and keeps the placeholders that the engine fills in.
TEST(DefaultTexts, EveryTableHasEveryTextWithItsPlaceholders) {
  // English is the reference: every other table must have as many texts and each of its keys.
  const TextTable english = DefaultTexts("english");
  for (const char* language : {"german", "french"}) {
    const TextTable table = DefaultTexts(language);
    ASSERT_EQ(table.size(), english.size()) << language;
    for (const auto& [key, text] : english) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(key.first) + "." + std::to_string(key.second));
      ASSERT_EQ(table.count(key), 1u);
      const std::string& translated = table.at(key);
      // A translation is empty exactly where the English text is.
      EXPECT_EQ(translated.empty(), text.empty());
      // Each placeholder must appear in the translation if and only if it appears in the English
      // text.
      for (const char* placeholder : {"%s", "%d", "{product}"})
        EXPECT_EQ(translated.find(placeholder) != std::string::npos, text.find(placeholder) != std::string::npos)
            << placeholder;
      // Each translation must convert to code page 1252.
      EXPECT_TRUE(Utf8ToCodePage(translated, 1252).has_value());
    }
  }
  // An unknown language name gives an empty table.
  EXPECT_TRUE(DefaultTexts("klingon").empty());
}

TEST_F(ProjectFileTest, CompressionIsReadForTheProjectAndEachFile) {
  struct Case { const char* output; const char* file; Compression project; Compression forFile; };
  // Without an [output] compression the project uses Zlib; a file's own setting overrides the
  // project's.
  const Case cases[] = {
      {"", "", Compression::Zlib, Compression::Zlib},
      {"zlib-max", "", Compression::ZlibMax, Compression::ZlibMax},
      {"zlib", "zlib-max", Compression::Zlib, Compression::ZlibMax},
      {"zlib-max", "bzip2", Compression::ZlibMax, Compression::Bzip2},
      {"smallest", "zlib-max", Compression::Smallest, Compression::ZlibMax},
  };
  for (const Case& c : cases) {
    std::string toml = "[product]\nname = \"X\"\n";
    if (*c.output) toml += "[output]\ncompression = \"" + std::string(c.output) + "\"\n";
    toml += "[[files]]\nsource = \"files/app.exe\"\n";
    if (*c.file) toml += "compression = \"" + std::string(c.file) + "\"\n";
    ProjectResult r = Read(toml);
    ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
    const Project& p = std::get<Project>(r);
    EXPECT_EQ(p.compression, c.project) << toml;
    ASSERT_EQ(p.files.size(), 1u);
    // An unset file compression counts as the project's.
    EXPECT_EQ(p.files[0].compression.value_or(p.compression), c.forFile) << toml;
  }
}

// Each registration kind gives the bits the engine reads, and inspect names it back.
TEST_F(ProjectFileTest, RegistrationKindsSetTheEntryBits) {
  struct Case { const char* kind; uint32_t flags; uint32_t fileOptions; uint32_t destination; const char* shown; };
  // A font sets no flag or option. It only selects the fonts destination, and DescribeFileFlags
  // shows nothing for it.
  const Case cases[] = {
      {"library", lading::SelfRegister, 0, DestinationInstallTree, "register:library"},
      {"type-library", lading::SelfRegister, lading::TypeLibrary, DestinationInstallTree, "register:type-library"},
      {"registry-script", lading::SelfRegister, lading::RegistryFileImport, DestinationInstallTree,
       "register:registry-script"},
      {"font", 0, 0, DestinationFonts, ""},
      {"screen-saver", lading::ScreenSaver, 0, DestinationInstallTree, "screen-saver"},
  };
  for (const Case& c : cases) {
    ProjectResult r = Read("[product]\nname = \"X\"\n[[files]]\nsource = \"files/app.exe\"\nregister = \"" +
                           std::string(c.kind) + "\"\n");
    ASSERT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).Describe();
    const ProjectFile& f = std::get<Project>(r).files.at(0);
    // Platform bits are masked off, since a file without platforms has all of them set.
    EXPECT_EQ(f.flags & ~lading::PlatformBits, c.flags) << c.kind;
    EXPECT_EQ(f.fileOptions, c.fileOptions) << c.kind;
    EXPECT_EQ(f.destinationKind, c.destination) << c.kind;
    EXPECT_EQ(DescribeFileFlags(f.flags & ~lading::PlatformBits, f.fileOptions), c.shown) << c.kind;
  }
}

TEST_F(ProjectFileTest, SeventeenLanguagesAreTooMany) {
  std::string toml = "[product]\nname = \"X\"\n";
  // Names and ids all differ, so only the count of 17 is at fault; the message gives 16 as the
  // limit.
  for (int i = 0; i < 17; ++i)
    toml += "[[language]]\nname = \"L" + std::to_string(i) + "\"\nid = " + std::to_string(0x0400 + i) + "\n";
  ProjectResult r = Read(toml);
  ASSERT_TRUE(std::holds_alternative<ProjectError>(r));
  EXPECT_NE(std::get<ProjectError>(r).message.find("at most 16 languages"), std::string::npos);
}

}  // namespace
}  // namespace lading::authoring
