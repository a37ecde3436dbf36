// Shared pieces of the native package tests: the install state prepared as the startup code
// prepares it, a private temporary folder, and setup files built with the package writer.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "temp_folder.h"

#include "formats/package_format.h"
#include "package/package.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "messages/messages_native.h"
#include "writer/chunks.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"

namespace lading_test {

using namespace lading::writer;

// Section 7 holding the texts the package tests look at; the others are empty.
inline TextSection Messages() {
  TextSection texts(36);
  texts[0] = "Test setup";
  texts[28] = "Insert disc %d, please.";
  texts[31] = "The setup file is damaged.";
  return texts;
}

inline LanguageRecord Language(const std::string& name, const std::string& folder) {
  LanguageRecord r;
  r.languageFlags = lading::FolderChangeable;
  r.languageName = name;
  r.defaultFolder = folder;
  r.pageSequence = {0, 3, 5, 6};
  r.sections[0] = TextSection{name + " welcome"};
  r.sections[7] = Messages();
  return r;
}

inline SetupSettings Settings() {
  SetupSettings s;
  s.frameWidth = 500;
  s.frameHeight = 360;
  return s;
}

inline Bytes SettingsChunkBytes(const SetupSettings& s = Settings()) {
  return EncodeCompressedChunk(lading::SettingsChunk, EncodeSettings(s), Method::Zlib);
}

inline Bytes LanguageChunkBytes(const LanguageRecord& r) {
  return EncodeCompressedChunk(lading::LanguageChunk, EncodeLanguageRecord(r), Method::Bzip2);
}

// The records of a package in file order, its payload and how the payload is split.
struct PackageParts {
  std::vector<Bytes> records;
  Bytes payload;
  PayloadSplit split;
  SetupFile Files() const { return AssembleSetup(Bytes(1020, 0xCC), records, payload, split); }
  Bytes Build() const { return Files().setup; }
};

// Settings and `languages` language groups, each named "L<n>" with folder "C:\App<n>".
inline PackageParts BasicPackage(int languages = 1) {
  PackageParts p;
  p.records.push_back(SettingsChunkBytes());
  for (int i = 0; i < languages; ++i)
    p.records.push_back(
        LanguageChunkBytes(Language("L" + std::to_string(i), "C:\\App" + std::to_string(i))));
  p.payload = Bytes{1, 2, 3};
  return p;
}

// gState as the startup code leaves it before loading: reset, path buffers allocated, a
// 1024 x 768 screen. Everything is released again at the end of the test.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lading::ResetInstallState(&lading::gState);
    for (char** buffer : Buffers()) *buffer = static_cast<char*>(lading::AllocateZeroed(520));
    lading::gState.screenWidth = 1024;
    lading::gState.screenHeight = 768;
    lading::ForgetShownMessages();
    folder_ = MakeTempFolder("pkg");
    ASSERT_FALSE(folder_.empty());
    setupPath_ = folder_ + "setup.exe";
    ASSERT_LT(setupPath_.size(), lading::kPathCapacity);
    lading::CopyText(lading::gState.sourcePath, setupPath_.c_str(), lading::kPathCapacity);
  }

  void TearDown() override {
    lading::CloseFile(&lading::gState.sourceFile);
    lading::FreePackage();
    for (char** buffer : Buffers()) lading::Release(*buffer);
    lading::ResetInstallState(&lading::gState);
    lading::ForgetShownMessages();
    std::filesystem::remove_all(folder_);
  }

  std::vector<char**> Buffers() {
    lading::InstallState& s = lading::gState;
    return {&s.sourcePath,  &s.packagePath,     &s.installFolder,   &s.workPath,
            &s.scratchPath, &s.currentFilePath, &s.uninstallerPath, &s.uninstallerFolder};
  }

  // Writes `bytes` as the setup file and loads it.
  bool LoadBytes(const Bytes& bytes) {
    WriteWholeFile(setupPath_, bytes);
    return lading::LoadPackage();
  }

  std::string folder_;
  std::string setupPath_;
};

}  // namespace lading_test
