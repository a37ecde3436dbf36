// A damaged or missing uninstall log: the uninstaller removes nothing at all, not even
// records that lie before the damage, and ends with exit code 2.
#include <gtest/gtest.h>

#include <functional>

#include "uninstaller_fixture.h"

using namespace uninstaller_test;
using lading::writer::AddProductKey;
using lading::writer::EncodeUninstallLog;
using lading::kRootCurrentUser;

namespace {

// A named change applied in place to the encoded log bytes before they are appended to the
// program.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;  // on the log as a setup would append it
};

struct DamagedInstallation {
  Installation installation;
  std::vector<std::string> files;
  std::string key;
};

// Installs two groups in a per-case folder and key, then encodes the same groups, damages the log
// and rewrites the uninstaller with it. The file list includes the uninstaller itself, so a check
// that nothing was removed covers it too.
DamagedInstallation MakeInstallation(const std::string& name, const std::function<void(Bytes&)>& damage) {
  DamagedInstallation d;
  const std::string folder = TempFolder() + "LadingUT Damaged " + name + " " + Tag();
  d.installation.uninstaller = folder + "\\uninst.exe";
  d.installation.groups.resize(2);
  d.installation.groups[0].files = {{".", "uninst.exe", 0}, {".", "a.txt", 0}, {".\\sub", "b.txt", 0}};
  d.key = std::string(kScratchKey) + "\\Damaged " + name + " " + Tag();
  AddProductKey(d.installation.groups[0].language, kRootCurrentUser, d.key, 0);
  // The first text equals the caption that ToldInTheProductsLanguageWhenNotQuiet looks for, and
  // the last is the message it expects to read.
  d.installation.groups[0].language.texts = lading::writer::UninstallerTexts{
      "LadingUT Damaged " + name + " " + Tag(), "Remove?", "Removed.", "", "Die Daten sind beschaedigt."};
  d.installation.groups[1].files = {{".", "second.txt", 0}};
  Install(d.installation);
  Bytes log = EncodeUninstallLog(d.installation.groups);
  damage(log);
  WriteUninstaller(d.installation.uninstaller, log);
  d.files = {d.installation.uninstaller, folder + "\\a.txt", folder + "\\sub\\b.txt", folder + "\\second.txt"};
  return d;
}

void ExpectNothingRemoved(const DamagedInstallation& d, const char* what) {
  for (const std::string& f : d.files) EXPECT_TRUE(FileExists(f)) << what << ": " << f;
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, d.key)) << what;
}

void Remove(const DamagedInstallation& d) {
  for (const std::string& f : d.files) DeleteFileA(f.c_str());
  // The sub folder is removed before its parent because RemoveDirectoryA removes only empty
  // folders.
  const std::string folder = d.installation.uninstaller.substr(0, d.installation.uninstaller.rfind('\\'));
  RemoveDirectoryA((folder + "\\sub").c_str());
  RemoveDirectoryA(folder.c_str());
  DeleteTree(HKEY_CURRENT_USER, d.key);
}

// Writes `v` little-endian: 0x00100000 at 4 becomes the bytes 00 00 10 00.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Tracing the layout: bytes 0 to 7 are the section header, 8 to 11 the record count, 12 and 13 the
// first folder's length, so byte 14 is the first character of ".", which "x" replaces. Cutting 8
// bytes from the end keeps only the end record.
TEST(UninstallerDamagedLog, RemovesNothingAndEndsWithTwo) {
  // The log begins with the first group's files section: header at 0, record count at 8.
  const Damage damages[] = {
      {"no uninstall data", [](Bytes& b) { b.clear(); }},
      {"only an end record", [](Bytes& b) { b.assign(b.end() - 8, b.end()); }},
      {"cut inside the end record", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"cut inside the second group", [](Bytes& b) { b.resize(b.size() - 12); }},
      {"section length past the end", [](Bytes& b) { Put32(b, 4, 0x00100000); }},
      {"record count above the records", [](Bytes& b) { Put32(b, 8, 4); }},
      {"a relative folder other than .\\", [](Bytes& b) { b[14] = 'x'; }},
  };
  // Numbering the cases gives each one its own folder and key; each case removes them again before
  // the next one starts.
  int n = 0;
  for (const Damage& damage : damages) {
    DamagedInstallation d = MakeInstallation(std::to_string(++n), damage.apply);
    EXPECT_EQ(RunUninstaller(d.installation.uninstaller, "/Q"), 2u) << damage.what;
    ExpectNothingRemoved(d, damage.what);
    Remove(d);
  }
}

// Without /Q the uninstaller shows the damaged-data text of the installation's own texts; the box
// is closed with OK and the exit code must still be 2.
TEST(UninstallerDamagedLog, ToldInTheProductsLanguageWhenNotQuiet) {
  DamagedInstallation d = MakeInstallation("Told", [](Bytes& b) { b.resize(b.size() - 12); });
  const std::string caption = "LadingUT Damaged Told " + Tag();
  HANDLE process = Start("\"" + d.installation.uninstaller + "\"");
  EXPECT_EQ(AnswerMessageBox(caption, IDOK), "Die Daten sind beschaedigt.");
  EXPECT_EQ(Wait(process), 2u);
  ExpectNothingRemoved(d, "not quiet");
  Remove(d);
}

}  // namespace
