// The package code on Windows: folder look-ups in the registry, INI files and the file
// system, the mingw builds of zlib and bzip2 behind a real load, and the message pump.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#include "package/decompress.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "package/payload_stream.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "test_support.h"
#include "messages/messages.h"
#include "messages/pump.h"
#include "messages/text_table.h"
#include "writer/chunks.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"
#include "file_test_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using namespace lading::writer;

// bzip2 -9 of FixtureText(), made natively: the Windows tests have no bzip2 encoder.
const uint8_t kBzip2Fixture[] = {
    0x42, 0x5A, 0x68, 0x39, 0x31, 0x41, 0x59, 0x26, 0x53, 0x59, 0xC4, 0x6F, 0x8E, 0xAF, 0x00, 0x10,
    0x68, 0xD9, 0x80, 0x40, 0x10, 0x40, 0x00, 0x7F, 0xE0, 0x13, 0x65, 0xD6, 0x50, 0x50, 0x04, 0x70,
    0x03, 0xC3, 0x8D, 0x55, 0x52, 0xA5, 0x81, 0x4D, 0x1A, 0x00, 0xD0, 0x00, 0x04, 0x25, 0x53, 0xFF,
    0xF5, 0x52, 0xA0, 0xFF, 0xFF, 0x55, 0x4A, 0x4C, 0x8D, 0x32, 0x64, 0xC8, 0x46, 0xAA, 0xA3, 0xFF,
    0xFD, 0x55, 0x54, 0x1E, 0xFF, 0xD5, 0x52, 0x8D, 0x00, 0x00, 0x53, 0x46, 0x80, 0x34, 0x00, 0x00,
    0x52, 0x55, 0x53, 0xF6, 0xA9, 0x1A, 0x68, 0x31, 0x34, 0x7A, 0x1A, 0x97, 0x96, 0x66, 0x66, 0xEE,
    0x6E, 0x67, 0xDB, 0x33, 0x33, 0x73, 0x37, 0xC7, 0xAF, 0xBD, 0xF8, 0x77, 0xE1, 0xF9, 0xF1, 0x78,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x07, 0xEB, 0x33, 0x33, 0x73, 0x34, 0x01, 0xD8, 0x00, 0x00, 0x00, 0x01, 0x79, 0x66, 0xE7, 0x39,
    0x9B, 0x9C, 0xE6, 0x6E, 0x73, 0x99, 0xB9, 0xCE, 0x66, 0xE7, 0x32, 0x6C, 0x9B, 0x26, 0xC9, 0xB2,
    0x6E, 0x73, 0x9D, 0x71, 0x36, 0x4D, 0x93, 0x64, 0xD9, 0x36, 0x4D, 0x93, 0x64, 0xD9, 0x36, 0x4D,
    0xCE, 0x73, 0xAE, 0x26, 0xC9, 0xB2, 0x6C, 0x9B, 0x26, 0xC9, 0xB2, 0x6C, 0x9B, 0x26, 0xC9, 0xB9,
    0xCE, 0x75, 0xC4, 0xD9, 0x36, 0x4D, 0x93, 0x64, 0xD9, 0x36, 0x4D, 0x93, 0x64, 0xD9, 0x37, 0x39,
    0xCE, 0xA9, 0xD7, 0x5D, 0x75, 0x5C, 0x1B, 0x70, 0x6D, 0xC1, 0xB7, 0x06, 0xDC, 0x3C, 0xF9, 0xF3,
    0xE7, 0xCF, 0x9A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x6D, 0xC1, 0xB7, 0x06, 0xDC,
    0x1B, 0x70, 0x6D, 0xC1, 0xB7, 0x06, 0xDC, 0x1B, 0x70, 0x6D, 0xC1, 0xDB, 0xBF, 0x3D, 0xDD, 0xDB,
    0xBB, 0x7A, 0xBD, 0x9D, 0x75, 0xDF, 0x7D, 0xF7, 0xDF, 0x60, 0x00, 0x00, 0x00, 0x05, 0xBB, 0x95,
    0x5B, 0x70, 0x6D, 0xC1, 0xB7, 0x06, 0xDC, 0x1B, 0x70, 0x6D, 0xC1, 0xB7, 0x06, 0xDC, 0xAA, 0xDD,
    0xCA, 0x80, 0x00, 0x00, 0x00, 0x00, 0xA6, 0xDC, 0x1B, 0x70, 0x6D, 0xC1, 0xB7, 0x06, 0xDC, 0x1B,
    0x70, 0x6D, 0xC5, 0x6E, 0xE5, 0x56, 0xEE, 0x55, 0x6E, 0xE5, 0x40, 0x00, 0x00, 0x01, 0x55, 0x55,
    0x54, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x00, 0x00, 0x00,
    0x00, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0x05, 0x55,
    0x55, 0x50, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x01, 0x55, 0x54, 0x00, 0x00,
    0x00, 0x01, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD7, 0x5D, 0x75, 0xD0, 0x00,
    0x00, 0x00, 0xAA, 0xAA, 0xF1, 0xE3, 0xC7, 0x80, 0x00, 0x00, 0x00, 0x0E, 0x1F, 0x0E, 0x11, 0x76,
    0x08, 0xBF, 0xC1, 0x17, 0xB0, 0x45, 0xD8, 0x22, 0xE0, 0x45, 0xEE, 0x11, 0x7B, 0x84, 0x5D, 0xC2,
    0x2F, 0x60, 0x8B, 0xB0, 0x45, 0xF0, 0x11, 0x7D, 0x42, 0x2C, 0x11, 0x7C, 0x84, 0x5F, 0x40, 0x8B,
    0xB8, 0x45, 0xE2, 0x11, 0x70, 0x22, 0xEE, 0x11, 0x7F, 0xC5, 0xDC, 0x91, 0x4E, 0x14, 0x24, 0x31,
    0x1B, 0xE3, 0xAB, 0xC0,
};

Bytes FixtureText() {
  std::string text;
  char line[40];
  for (int i = 0; i < 400; ++i) {
    snprintf(line, sizeof line, "line %04d of the bzip2 fixture\n", i);
    text += line;
  }
  return Bytes(text.begin(), text.end());
}

// One key per test process: CTest runs the tests in parallel processes.
std::string TestKey() {
  // With process id 4242 the key is "Software\\LadingTest\\PackageFolder4242" under
  // HKEY_CURRENT_USER; TearDown deletes it after every test.
  return "Software\\LadingTest\\PackageFolder" + std::to_string(GetCurrentProcessId());
}

// Expands short 8.3 components of the temp folder, so that expected strings built from base_ match
// the folder names DefaultFolder returns in the file system's stored form; when the call fails (0)
// the path is kept unchanged.
std::string LongName(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD n = GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
  return n ? std::string(buffer, n) : path;
}

// Binary mode keeps Windows from translating newlines and trunc replaces any earlier content; a
// failed open writes nothing and reports nothing.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Each test starts from a reset gState with fresh zeroed path buffers and a temp folder holding
// MixedCase\Tool\tool.exe; TearDown closes, frees and resets in turn so the next test starts
// clean.
class PackageOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    lading::ResetInstallState(&gState);
    // Zeroed memory makes each path field start as an empty string.
    for (char** b : Buffers()) *b = static_cast<char*>(lading::AllocateZeroed(520));
    gState.screenWidth = 1024;
    gState.screenHeight = 768;
    // Names are appended straight to base_, so it ends in a backslash; its first three characters
    // are the drive root.
    base_ = LongName(lading_test::MakeTempFolder("pkg"));
    CreateDirectoryA((base_ + "MixedCase").c_str(), nullptr);
    CreateDirectoryA((base_ + "MixedCase\\Tool").c_str(), nullptr);
    // Only the file's existence matters to the folder look-ups: a recorded path to a missing file
    // keeps the default text.
    WriteBytes(base_ + "MixedCase\\Tool\\tool.exe", {'M', 'Z'});
  }
  void TearDown() override {
    // The source file and package are dropped before the buffers are released, and the buffers are
    // released while gState still points at them, before ResetInstallState clears it.
    lading::CloseFile(&gState.sourceFile);
    lading::FreePackage();
    for (char** b : Buffers()) lading::Release(*b);
    lading::ResetInstallState(&gState);
    // Tests that never wrote a value leave no key, so the result is ignored; the key has values
    // but no subkeys, so RegDeleteKeyA can remove it.
    RegDeleteKeyA(HKEY_CURRENT_USER, TestKey().c_str());
  }
  // SetUp and TearDown walk this one list, so a path field added here is both allocated and
  // released.
  std::vector<char**> Buffers() {
    lading::InstallState& s = gState;
    return {&s.sourcePath,  &s.packagePath,     &s.installFolder,   &s.workPath,
            &s.scratchPath, &s.currentFilePath, &s.uninstallerPath, &s.uninstallerFolder};
  }
  void SetRegistryValue(const char* name, const std::string& value) {
    HKEY key;
    // ASSERT_EQ inside a void helper ends only this helper on failure; the test itself goes on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, TestKey().c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL so the REG_SZ is stored terminated; a nullptr name
    // writes the key's default value.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
  // Runs DefaultFolder on `record` with an empty installFolder and returns the result.
  std::string DefaultFolderOf(const LanguageRecord& record) {
    Bytes bytes = EncodeLanguageRecord(record);
    // Cleared first so the result can only come from DefaultFolder.
    gState.installFolder[0] = 0;
    lading::DefaultFolder(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return gState.installFolder;
  }
  std::string base_;
};

// The key is written under HKEY_CURRENT_USER, which root 1 reads; a nullptr value leaves
// folderValue as constructed, which reads the key's default value.
LanguageRecord KeyedRecord(const char* defaultFolder, const char* value) {
  LanguageRecord r;
  r.defaultFolder = defaultFolder;
  r.folderKeyRoot = 1;
  r.folderKey = TestKey();
  if (value) r.folderValue = value;
  return r;
}

// A recorded file path yields its folder, and "#parent#" one level higher:
// ...\mixedcase\tool\tool.exe gives ...\MixedCase\Tool, or ...\MixedCase.
TEST_F(PackageOnWindows, ParentOfTheRecordedProgramFileInItsStoredCase) {
  // Recorded in lower case, as an earlier setup might have: the stored names come back (the
  // drive stays as written; it is no name in a folder).
  SetRegistryValue("Path",
                   base_.substr(0, 3) + lading_test::Lower(base_.substr(3)) + "mixedcase\\tool\\tool.exe");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("#parent#", "Path")), base_ + "MixedCase");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("C:\\Default", "Path")), base_ + "MixedCase\\Tool");
}

// Surrounding quotes are removed, and a recorded folder rather than a file comes back as the
// folder itself.
TEST_F(PackageOnWindows, RecordedValueInQuotesAndTheDefaultValue) {
  SetRegistryValue("Quoted", "\"" + base_ + "MixedCase\\Tool\"");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("C:\\Default", "Quoted")), base_ + "MixedCase\\Tool");
  SetRegistryValue(nullptr, base_ + "MixedCase");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("C:\\Default", nullptr)), base_ + "MixedCase");
}

// Neither a recorded file that does not exist nor a value that is absent changes the record's
// default text.
TEST_F(PackageOnWindows, MissingRecordedFolderOrKeyKeepsTheDefaultText) {
  SetRegistryValue("Gone", base_ + "Gone\\app.exe");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("C:\\Default", "Gone")), "C:\\Default");
  EXPECT_EQ(DefaultFolderOf(KeyedRecord("C:\\Default", "NoSuchValue")), "C:\\Default");
  LanguageRecord otherRoot = KeyedRecord("C:\\Default", "Path");
  otherRoot.folderKeyRoot = 7;  // any other index reads HKEY_CURRENT_USER
  SetRegistryValue("Path", base_ + "MixedCase");
  EXPECT_EQ(DefaultFolderOf(otherRoot), base_ + "MixedCase");
}

// No folderKeyRoot is set and the key does not exist, so the INI entry supplies the folder.
TEST_F(PackageOnWindows, IniEntryIsReadWhenTheRegistryHasNone) {
  std::string ini = base_ + "setup.ini";
  WritePrivateProfileStringA("Setup", "Folder", (base_ + "MixedCase").c_str(), ini.c_str());
  LanguageRecord r;
  r.defaultFolder = "C:\\Default";
  r.folderKey = "Software\\LadingTest\\NoSuchKey";
  r.folderIniFile = ini;
  r.folderIniSection = "Setup";
  r.folderIniKey = "Folder";
  EXPECT_EQ(DefaultFolderOf(r), base_ + "MixedCase");
  // Returning installFolder's text shows DefaultFolder had already written the record's default
  // there before asking the INI file.
  r.folderIniKey = "Missing";  // the INI call returns the default: installFolder's text
  EXPECT_EQ(DefaultFolderOf(r), "C:\\Default");
}

// Both stored files hold the same FixtureText, the first as the prebuilt bzip2 bytes and the
// second compressed with zlib, so both must come back as identical content.
TEST_F(PackageOnWindows, LoadsAndExtractsAcrossADataFile) {
  SetupSettings settings;
  settings.frameWidth = 500;
  LanguageRecord language;
  language.defaultFolder = "C:\\App";
  language.pageSequence = {0};
  language.sections[0] = TextSection{"Welcome"};
  Bytes content = FixtureText();
  Bytes payload;
  StoredFile first;
  first.data.resize(1 + sizeof kBzip2Fixture);
  // The method byte comes first, followed by the compressed bytes, the same layout StoreFile
  // produces for the second file.
  first.data[0] = lading::Bzip2Method;
  memcpy(&first.data[1], kBzip2Fixture, sizeof kBzip2Fixture);
  first.checksum = Checksum(content);
  StoredFile second = StoreFile(content, Method::Zlib);
  AppendToPayload(payload, first.data);
  uint32_t secondAt = AppendToPayload(payload, second.data);
  // The first limit falls 100 bytes past the start of the second stored file, so its data runs
  // from the setup into the single data file; 0xFFFFFFFF leaves everything after it in that one
  // file.
  SetupFile files = AssembleSetup(
      Bytes(1020, 0),
      {EncodeCompressedChunk(lading::SettingsChunk, EncodeSettings(settings), Method::Zlib),
       EncodeChunk(lading::LanguageChunk, EncodeLanguageRecord(language))},
      payload, {secondAt + 100, 0xFFFFFFFF});
  ASSERT_EQ(files.dataFiles.size(), 1u);
  std::string setup = base_ + "setup.exe";
  WriteBytes(setup, files.setup);
  WriteBytes(DataFileName(setup, 1), files.dataFiles[0]);
  lading::CopyText(gState.sourcePath, setup.c_str(), lading::kPathCapacity);

  ASSERT_TRUE(lading::LoadPackage());
  EXPECT_STREQ(lading::GetText(0, 0), "Welcome");
  EXPECT_STREQ(gState.installFolder, "C:\\App");
  // packagePath is filled in by LoadPackage; extraction reads through gState.sourceFile, which
  // TearDown closes.
  gState.sourceFile = lading::OpenExistingFile(gState.packagePath, lading::OpenMode::ReadShared);
  // For each file: seek to its payload offset (0 means success), extract exactly its stored byte
  // count into out.bin, then check the written size and checksum.
  for (const auto& [offset, stored] :
       {std::pair<uint32_t, const StoredFile*>{0, &first}, {secondAt, &second}}) {
    ASSERT_EQ(lading::SeekPayload(offset), 0);
    std::string out = base_ + "out.bin";
    lading::FileHandle output = lading::CreateFileForWrite(out.c_str());
    uint32_t written = 0, checksum = 0;
    EXPECT_EQ(
        lading::ExtractStream(output, &gState.sourceFile,
                              static_cast<uint32_t>(stored->data.size()), &written, &checksum),
        lading::StreamOk);
    EXPECT_TRUE(lading::CloseFile(&output));
    EXPECT_EQ(written, content.size());
    EXPECT_EQ(checksum, stored->checksum);
  }
  // A second volume was only reached if extraction crossed from the setup into the data file.
  EXPECT_EQ(gState.volumeIndex, 1u) << "the second file's data ends in the data file";
}

// Runs without the fixture, so it resets gState itself at the start and again at the end for the
// tests that follow.
TEST(PumpMessages, QuitMessageEndsThePageAndAnEmptyQueueReturnsAtOnce) {
  lading::ResetInstallState(&gState);
  DWORD start = GetTickCount();
  // With nothing queued the call must return well under a second and leave pageResult at 0.
  lading::PumpMessages(false);
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_EQ(gState.pageResult, 0);
  PostQuitMessage(0);
  // Within the interval after the last look the queue is left alone; after it, it is handled.
  // A loaded machine may not come back within the interval: only a call that did is judged.
  DWORD before = GetTickCount();
  // Setting lastPumpTick to now puts the next call inside the interval, so the posted WM_QUIT must
  // still be waiting.
  gState.lastPumpTick = before;
  lading::PumpMessages(false);
  if (GetTickCount() - before < 15) EXPECT_EQ(gState.pageResult, 0);
  // Up to 50 rounds of 20 ms, about one second, give the interval time to pass before pageResult
  // must read 2.
  for (int i = 0; i < 50 && gState.pageResult != 2; ++i) {
    Sleep(20);
    lading::PumpMessages(false);
  }
  EXPECT_EQ(gState.pageResult, 2);
  // The WM_QUIT is given back for the message loop after the wizard, which waits for it.
  MSG message;
  // PumpMessages reposts the WM_QUIT it handled, so it is found here exactly once and nothing else
  // is left behind.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "nothing else waits";
  lading::ResetInstallState(&gState);
}

}  // namespace
