// lading.exe, the authoring tool built for Windows: it builds a setup program from a project
// on a Windows file system, reads it back, and the engine runs what it built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "golden_package.h"
#include "icon_fixture.h"
#include "platform/file_time.h"
#include "test_support.h"
#include "file_test_support.h"
#include "temp_folder.h"
#include "wizard_driver.h"

using namespace lading_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Bytes that do not compress well, so the file is not a trivial stream.
Bytes Noise(size_t n) {
  Bytes b(n);
  uint32_t seed = 7;
  for (auto& x : b) x = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

const char kProject[] = R"(
[product]
name = "Wine Build"
[[files]]
source = "files/*.txt"
[[files]]
source = "files/app.dat"
compression = "bzip2"
[[files]]
source = "files/docs"
folder = "docs"
)";

class LadingExe : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("lading");
    for (const char* sub : {"project", "project\\files", "project\\files\\docs", "project\\files\\docs\\sub"})
      CreateDirectoryA((folder_ + sub).c_str(), nullptr);
    sources_ = {{"readme.txt", Text("read me\r\n")},
                {"app.dat", Noise(50000)},
                {"docs\\guide.txt", Text(std::string(3000, 'g'))},
                {"docs\\sub\\deep.txt", Text("deep")}};
    for (const auto& [name, bytes] : sources_) lading_test::WriteWholeFile(folder_ + "project\\files\\" + name, bytes);
    lading_test::WriteWholeFile(folder_ + "project\\files\\.hidden.txt", Text("not matched by *.txt"));
    lading_test::WriteWholeFile(folder_ + "project\\lading.toml", Text(kProject));
  }

  // Runs lading.exe with `arguments`; the engine is taken from beside the test program.
  DWORD Lading(const std::string& arguments) {
    return RunAndWait("\"" + ProgramFolder() + "lading.exe\" " + arguments, 60000);
  }
  std::string BuildArguments(const std::string& project, const std::string& output) {
    // No backslash before the closing quote: Windows would read \" as a quote character.
    std::string engine = ProgramFolder();
    engine.pop_back();
    return "build -q --engine \"" + engine + "\" -o \"" + output + "\" \"" + project + "\"";
  }

  std::string folder_;
  std::vector<std::pair<std::string, Bytes>> sources_;
};

TEST_F(LadingExe, BuildsASetupThatVerifiesExtractsAndRuns) {
  std::string setup = folder_ + "out\\setup.exe";
  CreateDirectoryA((folder_ + "out").c_str(), nullptr);
  ASSERT_EQ(Lading(BuildArguments(folder_ + "project\\lading.toml", setup)), 0u);
  ASSERT_TRUE(Exists(setup));
  EXPECT_EQ(Lading("verify \"" + setup + "\""), 0u);

  ASSERT_EQ(Lading("extract -d \"" + folder_ + "extracted\" \"" + setup + "\""), 0u);
  for (const auto& [name, bytes] : sources_)
    EXPECT_EQ(lading_test::ReadWholeFile(folder_ + "extracted\\" + name), bytes) << name;
  EXPECT_FALSE(Exists(folder_ + "extracted\\.hidden.txt"));

  // The engine loads the package and shows its wizard; closing it ends the run with 0.
  {
    WizardDriver wizard;
    ASSERT_TRUE(wizard.Start(setup));
    ASSERT_TRUE(wizard.WaitForMainWindow());
    PostMessageA(wizard.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    std::string question = wizard.WaitForMessageBox(3000);
    if (!question.empty()) wizard.Answer(6);  // with a button bar, Cancel asks first
    std::string notice = wizard.WaitForMessageBox(3000);
    if (!notice.empty()) wizard.Answer(1);
    EXPECT_EQ(wizard.WaitForExit(), 0u);
  }

  // A second build replaces the first in place, with the same bytes.
  Bytes first = lading_test::ReadWholeFile(setup);
  ASSERT_EQ(Lading(BuildArguments(folder_ + "project\\lading.toml", setup)), 0u);
  EXPECT_EQ(lading_test::ReadWholeFile(setup), first);
}

// The setup program carries the product's icon and version information where Explorer reads
// them, and still finds and installs its package.
TEST_F(LadingExe, SetupProgramCarriesTheProductsIconAndVersion) {
  lading_test::WriteWholeFile(folder_ + "project\\app.ico", IconFile({16, 32}));
  lading_test::WriteWholeFile(folder_ + "project\\iconic.toml", Text(R"(
[product]
name = "Wine Iconic"
version = "2.5.1.9"
publisher = "Acme Wine"
copyright = "(c) 2026 Acme Wine"
icon = "app.ico"
[uninstall]
enabled = false
[[files]]
source = "files/readme.txt"
)"));
  std::string setup = folder_ + "iconic.exe";
  ASSERT_EQ(Lading(BuildArguments(folder_ + "project\\iconic.toml", setup)), 0u);

  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(setup.c_str(), &ignored);
  ASSERT_GT(size, 0u) << GetLastError();
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(setup.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020005u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010009u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020005u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  char table[64];
  wsprintfA(table, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  const std::pair<const char*, const char*> texts[] = {{"CompanyName", "Acme Wine"},
                                                       {"ProductName", "Wine Iconic"},
                                                       {"ProductVersion", "2.5.1.9"},
                                                       {"FileVersion", "2.5.1.9"},
                                                       {"FileDescription", "Wine Iconic Setup"},
                                                       {"LegalCopyright", "(c) 2026 Acme Wine"}};
  for (const auto& [name, expected] : texts) {
    char* value = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), (std::string(table) + name).c_str(), reinterpret_cast<void**>(&value), &length))
        << name;
    EXPECT_STREQ(value, expected) << name;
  }

  EXPECT_GE(ExtractIconExA(setup.c_str(), -1, nullptr, nullptr, 0), 1u);
  HICON large = nullptr, small = nullptr;
  ASSERT_GE(ExtractIconExA(setup.c_str(), 0, &large, &small, 1), 1u);
  EXPECT_TRUE(large);
  if (large) DestroyIcon(large);
  if (small) DestroyIcon(small);

  EXPECT_EQ(Lading("verify \"" + setup + "\""), 0u);
  std::string installed = folder_ + "installed";
  ASSERT_EQ(RunAndWait("\"" + setup + "\" /Q /I \"" + installed + "\"", 60000), 0u);
  EXPECT_EQ(lading_test::ReadWholeFile(installed + "\\readme.txt"), sources_[0].second);
}

TEST_F(LadingExe, ProjectErrorsEndWithOneAndWriteNothing) {
  lading_test::WriteWholeFile(folder_ + "project\\broken.toml", Text("[product]\nname = \"X\"\n[[files]]\nsource = \"files/*.dll\"\n"));
  std::string setup = folder_ + "broken.exe";
  EXPECT_EQ(Lading(BuildArguments(folder_ + "project\\broken.toml", setup)), 1u);
  EXPECT_FALSE(Exists(setup));
  EXPECT_EQ(Lading("verify \"" + folder_ + "project\\lading.toml\""), 1u);  // no setup program
}

// Paths reach the tool through the wide command line: a folder name outside the ANSI code
// page's common part still names the project.
TEST_F(LadingExe, PathsOutsideAsciiAreFound) {
  std::wstring wideFolder(folder_.begin(), folder_.end());
  std::wstring project = wideFolder + L"Pr\u00FCfung \u03A9";
  ASSERT_TRUE(CreateDirectoryW(project.c_str(), nullptr));
  ASSERT_TRUE(CopyFileA((folder_ + "project\\files\\readme.txt").c_str(), (folder_ + "readme.txt").c_str(), FALSE));
  std::ofstream(std::filesystem::path(project + L"\\lading.toml")) << "[product]\nname = \"Wide\"\n[[files]]\nsource = \"../readme.txt\"\n";

  std::string engine = ProgramFolder();
  engine.pop_back();
  std::wstring line = L"\"" + std::wstring(engine.begin(), engine.end()) + L"\\lading.exe\" build -q --engine \"" +
                      std::wstring(engine.begin(), engine.end()) + L"\" \"" + project + L"\\lading.toml\" -o \"" +
                      project + L"\\setup.exe\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 0xDEADBEEFu;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u);
  EXPECT_NE(GetFileAttributesW((project + L"\\setup.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A file name outside ASCII is written into the package in the language's code page (1252 for
// English), so that the engine, which names files through the ANSI functions, installs it
// under its real name; extract gives the same name back.
TEST_F(LadingExe, NamesOutsideAsciiAreInstalledUnderTheirOwnName) {
  std::wstring wideFolder(folder_.begin(), folder_.end());
  std::wstring source = wideFolder + L"project\\files\\Caf\u00E9 \u20AC.txt";
  HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "cafe", 4, &written, nullptr);
  CloseHandle(file);
  std::string setup = folder_ + "accents.exe";
  ASSERT_EQ(Lading(BuildArguments(folder_ + "project\\lading.toml", setup)), 0u);

  std::string installed = folder_ + "installed";
  CreateDirectoryA(installed.c_str(), nullptr);  // else the folder question would wait for a click
  EXPECT_EQ(RunAndWait("\"" + ProgramFolder() + "silent_install.exe\" --folder \"" + installed + "\" \"" +
                       setup + "\""),
            0u);
  std::wstring wideInstalled(installed.begin(), installed.end());
  EXPECT_NE(GetFileAttributesW((wideInstalled + L"\\Caf\u00E9 \u20AC.txt").c_str()), INVALID_FILE_ATTRIBUTES);

  ASSERT_EQ(Lading("extract -d \"" + folder_ + "extracted\" \"" + setup + "\""), 0u);
  EXPECT_NE(GetFileAttributesW((wideFolder + L"extracted\\Caf\u00E9 \u20AC.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A damaged or hostile setup program cannot make extract write outside its folder, also not
// through a drive-relative name ("C:name"), which Windows resolves on drive C: wherever the
// target folder is.
TEST_F(LadingExe, ExtractRefusesNamesThatLeaveTheTargetFolder) {
  Bytes golden = lading_test::golden::Golden();
  const std::string hello = "hello.txt";
  auto name = std::search(golden.begin(), golden.end(), hello.begin(), hello.end());
  ASSERT_NE(name, golden.end());
  struct Case { const char* name; const char* escaped; };  // same length as "hello.txt"
  const Case cases[] = {{"C:llo.txt", "llo.txt"}, {"..\\lo.txt", "lo.txt"}, {"\\ello.txt", "ello.txt"}};
  for (const Case& c : cases) {
    std::copy(c.name, c.name + hello.size(), name);
    std::string setup = folder_ + "hostile.exe";
    lading_test::WriteWholeFile(setup, golden);
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(Lading("extract -d \"" + folder_ + "out\\inner\" \"" + setup + "\""), 1u) << c.name;
    for (const std::string& place : {std::string(current) + "\\", folder_ + "out\\", std::string("C:\\"),
                                      folder_ + "out\\inner\\"})
      EXPECT_FALSE(Exists(place + c.escaped)) << c.name << " written to " << place;
  }
}

// The FILETIME is the one Windows keeps, to the 100 ns and past 2038.
TEST_F(LadingExe, LastWriteTimesAreWindowsFileTimes) {
  std::string path = folder_ + "project\\files\\readme.txt";
  const ULONGLONG known[] = {126444736001234567ull,   // 2001-09-09 01:46:40.1234567 UTC
                             157469184000000000ull};  // 2100-01-01 00:00:00 UTC
  for (ULONGLONG value : known) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME time{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
    EXPECT_EQ(lading::authoring::LastWriteFileTime(path), value);
  }
}

}  // namespace
