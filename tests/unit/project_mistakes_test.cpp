// Mistakes in project files: each is reported with the file, the line, the key and what to
// write instead, all of a file's mistakes in one reading; and the conventions that spare a
// publisher mistakes (-D defines, includes, the output file name, languages by name).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "project/placeholders.h"
#include "project/project_file.h"
#include "temp_folder.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// Same layout as ProjectFileTest, but Read also takes -D defines, and ReadGood returns the Project
// for tests that expect success.
class ProjectMistakes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(lading_test::MakeTempFolder("mistakes")).parent_path();
    fs::create_directories(folder_ / "files");
    Write("files/app.exe", "MZ program");
    Write("files/readme.txt", "read me");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // Errors must name this exact path as their file.
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  ProjectResult Read(const std::string& toml, const PlaceholderValues& defines = {}) {
    return ReadProjectText(toml, Path("lading.toml"), defines);
  }
  Project ReadGood(const std::string& toml, const PlaceholderValues& defines = {}) {
    ProjectResult r = Read(toml, defines);
    // On errors ReadGood records a failure showing every message and returns an empty Project, so
    // the test goes on to its own checks.
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->DescribeAll();
    return std::holds_alternative<Project>(r) ? std::get<Project>(r) : Project{};
  }

  fs::path folder_;
};

// One mistake each; line 0 of `file` is not allowed: every message has a line.
TEST_F(ProjectMistakes, EachMistakeIsNamedWithFileLineKeyAndTheFix) {
  const std::string head = "[product]\nname = \"X\"\n";  // lines 1 and 2
  const std::string app = "[[files]]\nsource = \"files/app.exe\"\n";
  struct Case {
    std::string toml;
    int line;
    const char* key;
    const char* message;
  };
  // Messages carry the fix: the nearest known name, the allowed values, or the folder that was
  // searched.
  const Case cases[] = {
      {head + "[install]\nfolder = \"#ProgramFiles#\\\\X\"\n", 4, "install.folder",
       "unknown folder variable #ProgramFiles# (did you mean #Program Files#?)"},
      {head + "[install]\nrequired_file = \"#windows#\\\\a.dll\"\n", 0, "", ""},  // case does not matter
      {head + "[install]\nfolder = \"#Program Files#\\\\{prodcut}\"\n", 4, "install.folder",
       "unknown placeholder {prodcut} (did you mean {product}?)"},
      {head + app + "folder = \"{prodcut}\"\n", 5, "files[0].folder", "did you mean {product}?"},
      {head + app + "folder = \"#AppData#\\\\X\"\n", 5, "files[0].folder", "destination = \"custom\""},
      {head + app + "destination = \"custom\"\ncustom_folder = \"#AppDta#\"\n", 6, "files[0].custom_folder",
       "did you mean #AppData#?"},
      {head + "[[registry]]\nkey = \"Software\\\\X\"\nname = \"Path\"\nvalue = \"#InstalDir#\"\n", 6,
       "registry[0].value", "unknown folder variable #InstalDir#"},
      {head + "[[language]]\ntexts = { \"0.99\" = \"x\" }\n", 4, "language[0].texts.0.99",
       "section 0 has texts \"0.0\" to \"0.5\""},
      {head + "[[language]]\ntexts = { \"9.0\" = \"x\" }\n", 4, "language[0].texts.9.0",
       "the sections are 0, 1, 2, 3, 4, 5, 6, 7, 8, 10"},
      {head + "[wizard]\npages = [\"welcome\", \"folder\", \"welcome\"]\n", 4, "wizard.pages",
       "lists the page \"welcome\" twice"},
      {head + "[[language]]\nid = 0x0407\n[[language]]\nname = \"Other\"\nid = 0x0407\n", 7, "language[1].id",
       "0x0407 is already language[0]'s"},
      {"[product]\nname = \"X\"\npubisher = \"Me\"\n", 3, "product.pubisher", "did you mean \"publisher\"?"},
      {head + "[wizzard]\npages = [\"welcome\"]\n", 3, "wizzard", "did you mean \"wizard\"?"},
      {head + "[install]\nfolder_registry = { key = \"Software\", valeu = \"Folder\" }\n", 4,
       "install.folder_registry.valeu", "did you mean \"value\"?"},
      {head + "[[files]]\nsource = \"files/*.dll\"\n", 4, "files[0].source",
       "(searched in FOLDER/files; optional = true allows none)"},
      {head + "[[files]]\nsource = \"gone/*.dll\"\n", 4, "files[0].source", "FOLDER/gone does not exist"},
      {"[product]\nversion = \"1\"\n", 1, "product.name", "is required: the product's name"},
      {"[install]\nfolder = \"x\"\n", 1, "product", "is required: a [product] table"},
      {"[product]\nname = \"X\n", 2, "", "not valid TOML: a text in quotes is not closed on its line"},
      {"[product]\nname = = \"X\"\n", 2, "", "not valid TOML: a value is missing"},
      {head + app + "languages = [\"klingon\"]\n", 5, "files[0].languages",
       "no language \"klingon\"; give languages 0 to 0 or their names: \"English\""},
      {head + app + "languages = [3]\n", 5, "files[0].languages", "languages 0 to 0"},
      {head + "[install]\nuser_may_change_folder = \"yes\"\n", 4, "install.user_may_change_folder",
       "must be true or false"},
      {"include = [\"common.toml\"]\n" + head, 1, "include", "cannot read \"common.toml\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    ProjectResult r = Read(c.toml);
    // A case with neither key nor message is one that must read without error.
    if (!*c.key && !*c.message) {
      EXPECT_TRUE(std::holds_alternative<Project>(r)) << std::get<ProjectError>(r).DescribeAll();
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ProjectError>(r));
    const ProjectError& e = std::get<ProjectError>(r);
    // Each case holds one mistake, so no further errors may follow the first.
    EXPECT_TRUE(e.more.empty()) << e.DescribeAll();
    EXPECT_EQ(e.file, Path("lading.toml"));
    EXPECT_EQ(e.line, c.line) << e.Describe();
    EXPECT_EQ(e.key, c.key) << e.Describe();
    std::string expected = c.message;
    // FOLDER in an expected message is replaced by the fixture's temporary folder, which differs
    // from run to run.
    size_t folder = expected.find("FOLDER");
    if (folder != std::string::npos) expected.replace(folder, 6, folder_.string());
    EXPECT_NE(e.message.find(expected), std::string::npos) << e.Describe();
  }
}

// All of a file's mistakes come back in one result: the first in the error itself, the rest in
// more, ordered by line.
TEST_F(ProjectMistakes, ThreeMistakesAreReportedTogetherInTheOrderOfTheirLines) {
  ProjectResult r = Read(R"([product]
name = "X"
pubisher = "Me"
[install]
folder = "#ProgramFiles#\\X"
[[files]]
source = "files/*.dll"
[[files]]
source = "files/app.exe"
)");
  ASSERT_TRUE(std::holds_alternative<ProjectError>(r));
  const ProjectError& e = std::get<ProjectError>(r);
  ASSERT_EQ(e.more.size(), 2u) << e.DescribeAll();
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.more[0].line, 5);
  EXPECT_EQ(e.more[0].key, "install.folder");
  EXPECT_EQ(e.more[1].line, 7);
  EXPECT_EQ(e.more[1].key, "files[0].source");
  // DescribeAll starts with the first error, formatted as "file:line: key: message".
  EXPECT_EQ(e.DescribeAll().rfind(Path("lading.toml") + ":3: product.pubisher: unknown key", 0), 0u);
}

TEST_F(ProjectMistakes, AFolderOrAMissingFileGivenAsTheProject) {
  // A folder given as the project is refused with a hint to name the file inside it.
  ProjectResult folder = ReadProjectFile(folder_.string());
  ASSERT_TRUE(std::holds_alternative<ProjectError>(folder));
  EXPECT_NE(std::get<ProjectError>(folder).message.find("is a folder; give the project file in it"),
            std::string::npos);
  ProjectResult missing = ReadProjectFile(Path("missing.toml"));
  ASSERT_TRUE(std::holds_alternative<ProjectError>(missing));
  // For a missing file the message includes "No such file".
  EXPECT_NE(std::get<ProjectError>(missing).message.find("No such file"), std::string::npos)
      << std::get<ProjectError>(missing).message;
}

// {product}, {version}, {publisher} and -D names expand in every path and text; a brace
// that holds no name (a GUID) stays as written.
TEST_F(ProjectMistakes, PlaceholdersExpandInEveryPathAndText) {
  // VERSION and COMPANY come from the defines and CHANNEL is defined as empty. The braced GUID in
  // the registry key holds no name, so it stays as written.
  Project p = ReadGood(R"([product]
name = "Demo"
version = "{VERSION}"
publisher = "{COMPANY}"
[install]
folder = "#Program Files#\\{publisher}\\{product}"
[output]
file = "{product}-{version}-setup.exe"
[[files]]
source = "files/app.exe"
folder = "{product} {CHANNEL}"
name = "{product}.exe"
[[registry]]
key = "Software\\Classes\\CLSID\\{0002DF01-0000-0000-C000-000000000046}\\{product}"
value = "{version}"
)",
                       {{"VERSION", "1.2"}, {"COMPANY", "Acme"}, {"CHANNEL", ""}});
  EXPECT_EQ(p.productVersion, "1.2");
  EXPECT_EQ(p.publisher, "Acme");
  ASSERT_EQ(p.languages.size(), 1u);
  EXPECT_EQ(*p.languages[0].defaultFolder, "#Program Files#\\Acme\\Demo");
  EXPECT_EQ(p.outputName, "Demo-1.2-setup.exe");
  ASSERT_EQ(p.files.size(), 1u);
  EXPECT_EQ(p.files[0].packageName, "Demo\\Demo.exe");  // an empty value takes its blank along
  ASSERT_EQ(p.registryEntries.size(), 1u);
  EXPECT_EQ(p.registryEntries[0].key, "Software\\Classes\\CLSID\\{0002DF01-0000-0000-C000-000000000046}\\Demo");
  EXPECT_EQ(p.registryEntries[0].data, "1.2");

  // A -D name that matches a built-in placeholder such as product is refused under the key "-D
  // product".
  ProjectResult taken = Read("[product]\nname = \"X\"\n", {{"product", "Y"}});
  ASSERT_TRUE(std::holds_alternative<ProjectError>(taken));
  EXPECT_EQ(std::get<ProjectError>(taken).key, "-D product");
}

// Included files come first, the project's own keys over them; lists of tables are joined;
// a mistake in an included file names that file.
TEST_F(ProjectMistakes, IncludedFilesAreMergedBeforeTheProjectsOwnKeys) {
  fs::create_directories(folder_ / "shared");
  // common.toml itself includes inner.toml, found in the shared folder, so includes nest.
  Write("shared/common.toml",
        "include = [\"inner.toml\"]\n[product]\nname = \"Common\"\npublisher = \"Acme\"\n"
        "[[files]]\nsource = \"files/readme.txt\"\n");
  Write("shared/inner.toml", "[install]\nuser_may_change_folder = false\n");
  Project p = ReadGood("include = [\"shared/common.toml\"]\n[product]\nname = \"Own\"\n"
                       "[[files]]\nsource = \"files/app.exe\"\n");
  EXPECT_EQ(p.productName, "Own");         // the own key wins
  EXPECT_EQ(p.publisher, "Acme");          // the included key stays
  EXPECT_FALSE(p.userMayChangeFolder);     // from the include of the include
  ASSERT_EQ(p.files.size(), 2u);
  EXPECT_EQ(p.files[0].packageName, "readme.txt");  // included entries first
  EXPECT_EQ(p.files[1].packageName, "app.exe");

  Write("shared/wrong.toml", "[product]\npubisher = \"Acme\"\n");
  ProjectResult wrong = Read("include = [\"shared/wrong.toml\"]\n[product]\nname = \"Own\"\n");
  ASSERT_TRUE(std::holds_alternative<ProjectError>(wrong));
  const ProjectError& e = std::get<ProjectError>(wrong);
  EXPECT_EQ(e.file, (folder_ / "shared" / "wrong.toml").string());
  EXPECT_EQ(e.line, 2);
  EXPECT_EQ(e.key, "product.pubisher");

  // loop.toml includes ../lading.toml, the project itself. Here lading.toml is written and read
  // from disk with ReadProjectFile.
  Write("shared/loop.toml", "include = [\"../lading.toml\"]\n");
  Write("lading.toml", "include = [\"shared/loop.toml\"]\n[product]\nname = \"X\"\n");
  ProjectResult loop = ReadProjectFile(Path("lading.toml"));
  ASSERT_TRUE(std::holds_alternative<ProjectError>(loop));
  EXPECT_NE(std::get<ProjectError>(loop).message.find("includes itself"), std::string::npos)
      << std::get<ProjectError>(loop).DescribeAll();
}

TEST_F(ProjectMistakes, FilesNameTheirLanguagesByNumberOrName) {
  // Three languages: 0 English, 1 German (0x0407), and 2 with id 0x040C and its own name "Français
  // (Canada)".
  const std::string head =
      "[product]\nname = \"X\"\n[[language]]\n[[language]]\nid = 0x0407\n[[language]]\nid = 0x040C\n"
      "name = \"Fran\xC3\xA7" "ais (Canada)\"\n[[files]]\nsource = \"files/app.exe\"\n";
  struct Case { const char* languages; std::vector<int> indices; };
  // Names match without regard to case, by English name, native name or the language's own name.
  // Numbers and names can mix, and the listed order is kept.
  const Case cases[] = {
      {"[\"german\"]", {1}},
      {"[\"Deutsch\", \"english\"]", {1, 0}},
      {"[\"FRENCH\"]", {2}},
      {"[\"fran\xC3\xA7" "ais (canada)\"]", {2}},
      {"[2, \"German\"]", {2, 1}},
  };
  for (const Case& c : cases) {
    Project p = ReadGood(head + "languages = " + c.languages + "\n");
    ASSERT_EQ(p.files.size(), 1u) << c.languages;
    EXPECT_EQ(p.files[0].languages, c.indices) << c.languages;
  }
}

// A language whose texts come from another language's built-in table is named with the
// texts still to translate; a language with its own table, or all texts given, is not.
TEST_F(ProjectMistakes, TextsFallingBackToAnotherLanguageAreWarnedAbout) {
  const std::string head = "[product]\nname = \"X\"\n";
  // English and German both have built-in tables, so nothing falls back.
  Project own = ReadGood(head + "[[language]]\n[[language]]\nid = 0x0407\n");
  EXPECT_TRUE(own.warnings.empty()) << own.warnings.front().Describe();

  Project spanish = ReadGood(head + "[[language]]\nid = 0x0C0A\nname = \"Espa\xC3\xB1ol\"\n"
                             "texts = { \"0.0\" = \"Bienvenido\", \"8.1\" = \"&Siguiente >\" }\n");
  ASSERT_EQ(spanish.warnings.size(), 1u);
  const ProjectError& w = spanish.warnings[0];
  EXPECT_EQ(w.line, 3);
  EXPECT_EQ(w.key, "language[0]");
  EXPECT_NE(w.message.find("(id 0x0C0A) fall back to english: 0.1, "), std::string::npos) << w.message;
  EXPECT_EQ(w.message.find(" 0.0,"), std::string::npos) << w.message;  // given
  EXPECT_EQ(w.message.find(" 8.1,"), std::string::npos) << w.message;
  EXPECT_EQ(w.message.find(" 0.4,"), std::string::npos) << w.message;  // empty in English too
}

TEST(Placeholders, ExpandAndMeasure) {
  std::string unknown;
  // The blank before an empty value is dropped with it, so "{a} {b}!" becomes "x!".
  EXPECT_EQ(ExpandPlaceholders("{a} {b}!", {{"a", "x"}, {"b", ""}}, &unknown), "x!");
  // Braces that hold no name, such as {a-b}, {1}, {} or an unclosed {, stay as written.
  EXPECT_EQ(ExpandPlaceholders("{a-b} {1} {} {a", {}, &unknown), "{a-b} {1} {} {a");
  // keep is a null-terminated list of names left unexpanded.
  const char* keep[] = {"product", nullptr};
  EXPECT_EQ(ExpandPlaceholders("{product} {a}", {{"a", "1"}}, &unknown, keep), "{product} 1");
  // An unknown name makes expansion fail, and the name is reported through unknown.
  EXPECT_FALSE(ExpandPlaceholders("{a} {zz}", {{"a", "1"}}, &unknown));
  EXPECT_EQ(unknown, "zz");

  // Folder variables match without regard to case.
  EXPECT_EQ(UnknownFolderVariable("#program files#\\#Date#\\x"), "");
  EXPECT_EQ(UnknownFolderVariable("#Windows#\\#Sytem#"), "#Sytem#");
  EXPECT_EQ(UnknownFolderVariable("C# notes"), "");  // a lone "#" is text
  EXPECT_EQ(UnknownFolderVariable("#parent#"), "#parent#");
  // #parent# is accepted only when the second argument is true.
  EXPECT_EQ(UnknownFolderVariable("#parent#", true), "");

  // EditDistance counts single-character edits. ClosestName returns the nearest key, or an empty
  // string when none is close.
  EXPECT_EQ(EditDistance("pubisher", "publisher"), 1u);
  EXPECT_EQ(EditDistance("wizzard", "wizard"), 1u);
  EXPECT_EQ(EditDistance("", "abc"), 3u);
  const std::vector<std::string> keys{"name", "version", "publisher"};
  EXPECT_EQ(ClosestName("verison", keys), "version");
  EXPECT_EQ(ClosestName("colour", keys), "");
}

}  // namespace
}  // namespace lading::authoring
