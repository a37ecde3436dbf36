// Small package records for installation tests (native and under Wine): FileEntry records and
// a FileTable, a LanguageRecord with the fields and section-7 texts installation reads, and a
// fixture that gives gState its path buffers and puts them back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "file_test_support.h"
#include "install/extraction/downloads.h"
#include "install/replacement/deferred_work_files.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "package/package_fields.h"
#include "core/install_state.h"
#include "messages/text_table.h"

namespace lading_test {

using lading::u16;
using lading::u32;
using lading::u8;

constexpr u32 kAllPlatforms = lading::PlatformBits;
constexpr u32 kWindowsXP = 0x40000;

struct TestEntry {
  std::string name;            // string 0
  u32 flags = kAllPlatforms;
  u32 destinationKind = lading::DestinationInstallFolder;
  u16 kindBits = 0;            // DeltaEntry, UninstallerEntry
  u32 fileOptions = 0;
  u32 size = 0;
  u32 checksum = 0;
  u32 versionMS = 0;           // version block, written when flags ask for one
  u32 versionLS = 0;
  u32 language = 0;
  std::string customFolder;    // string 9
  std::string runArguments;    // string 8
  u32 dataIndex = 0;
  u16 dataList = 0;
};

inline std::vector<u8> MakeEntry(const TestEntry& s) {
  std::vector<u8> e(lading::kFileEntryFixedSize, 0);
  lading::WriteU16(&e[lading::kEntryKindAt], s.kindBits);
  lading::WriteU32(&e[lading::kEntryFlagsAt], s.flags);
  lading::WriteU32(&e[lading::kEntryFileOptionsAt], s.fileOptions);
  lading::WriteU32(&e[lading::kEntryDestinationKindAt], s.destinationKind);
  lading::WriteU32(&e[lading::kEntryChecksumAt], s.checksum);
  lading::WriteU32(&e[lading::kEntrySizeAt], s.size);
  lading::WriteU32(&e[lading::kEntryDataIndexAt], s.dataIndex);
  lading::WriteU16(&e[lading::kEntryDataListAt], s.dataList);
  if (s.flags & (lading::CheckVersion | lading::CheckLanguage)) {
    std::vector<u8> block(lading::kVersionBlockSize, 0);
    lading::WriteU32(&block[lading::kVersionMsAt], s.versionMS);
    lading::WriteU32(&block[lading::kVersionLsAt], s.versionLS);
    lading::WriteU32(&block[lading::kVersionLanguageAt], s.language);
    e.insert(e.end(), block.begin(), block.end());
  }
  if (s.flags & lading::HasFileTimes) e.insert(e.end(), lading::kFileTimesSize, 0);
  e.insert(e.end(), s.name.begin(), s.name.end());
  e.push_back(0);
  e.insert(e.end(), 7, 0);  // strings 1 to 7
  e.insert(e.end(), s.runArguments.begin(), s.runArguments.end());
  e.push_back(0);
  e.insert(e.end(), s.customFolder.begin(), s.customFolder.end());
  e.push_back(0);
  lading::WriteU32(&e[0], static_cast<u32>(e.size()));
  return e;
}

// An entry with only the fields that choose its destination.
inline std::vector<u8> MakeEntry(u32 flags, u32 destinationKind, const std::string& name,
                                 const std::string& customFolder = std::string()) {
  TestEntry s;
  s.name = name;
  s.flags = flags;
  s.destinationKind = destinationKind;
  s.customFolder = customFolder;
  return MakeEntry(s);
}

// A FileTable holding `entries` as they are (damaged ones too), counted by their number.
inline std::vector<u8> MakeTableOf(const std::vector<std::vector<u8>>& entries) {
  std::vector<u8> table(4, 0);
  lading::WriteU32(&table[0], static_cast<u32>(entries.size()));
  for (const std::vector<u8>& e : entries) table.insert(table.end(), e.begin(), e.end());
  return table;
}

inline std::vector<u8> MakeTable(const std::vector<TestEntry>& shapes) {
  std::vector<std::vector<u8>> entries;
  for (const TestEntry& s : shapes) entries.push_back(MakeEntry(s));
  return MakeTableOf(entries);
}

struct ProjectLanguage {
  u16 flags = 0;
  std::string product;
  u32 folderKeyRoot = 0;
  std::string folderKey, folderValue, iniFile, iniSection, iniKey;
  std::vector<std::string> messages;  // section 7, index i is text i
};

inline std::vector<u8> MakeLanguageRecord(const ProjectLanguage& s) {
  std::vector<u8> r(lading::kSectionOffsetsAt + 4 * lading::kTextSections, 0);
  lading::WriteU16(&r[lading::kLanguageFlagsAt], s.flags);
  lading::WriteU32(&r[lading::kFolderKeyRootAt], s.folderKeyRoot);
  auto text = [&r](u32 fieldAt, const std::string& t) {
    if (t.empty()) return;
    size_t at = r.size();
    lading::WriteU32(&r[fieldAt], static_cast<u32>(at));
    r.resize(at + t.size() + 1, 0);
    memcpy(&r[at], t.data(), t.size());
  };
  text(lading::kProductNameOffsetAt, s.product);
  text(lading::kFolderKeyOffsetAt, s.folderKey);
  text(lading::kFolderValueOffsetAt, s.folderValue);
  text(lading::kFolderIniFileOffsetAt, s.iniFile);
  text(lading::kFolderIniSectionOffsetAt, s.iniSection);
  text(lading::kFolderIniKeyOffsetAt, s.iniKey);
  lading::WriteU32(&r[lading::kSectionOffsetsAt + 4 * 7], static_cast<u32>(r.size()));
  r.push_back(static_cast<u8>(s.messages.size()));
  r.push_back(static_cast<u8>(s.messages.size() >> 8));
  for (const std::string& m : s.messages) {
    r.insert(r.end(), m.begin(), m.end());
    r.push_back(0);
  }
  return r;
}

// Section-7 texts with `text` at `index` and every text before it empty.
inline std::vector<std::string> MessagesWith(std::vector<std::pair<int, std::string>> texts) {
  std::vector<std::string> messages;
  for (auto& t : texts) {
    if (messages.size() <= static_cast<size_t>(t.first)) messages.resize(t.first + 1);
    messages[t.first] = t.second;
  }
  return messages;
}

// gState with its own path buffers, one language and its table; restored afterwards.
class InstallStateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = lading::gState;
    lading::ResetInstallState(&lading::gState);
    memset(buffers_, 0, sizeof buffers_);
    lading::gState.installFolder = buffers_[0];
    lading::gState.workPath = workPath_;
    lading::gState.currentFilePath = buffers_[1];
    lading::gState.uninstallerPath = buffers_[2];
    lading::gState.uninstallerFolder = buffers_[3];
    lading::gState.sourcePath = buffers_[4];
    lading::gState.scratchPath = buffers_[5];
    lading::gState.packagePath = buffers_[6];
    lading::gState.osClass = kWindowsXP;
    lading::gState.ntFamily = true;
    UseLanguage(ProjectLanguage());
  }
  void TearDown() override {
    lading::ReleaseAllDeferredWorkFiles();
    lading::RemoveDownloadFolder();  // and the download queue a scan may have made
    lading::gState = saved_;
  }

 public:  // also for the walks of fault injection, which run outside the test's own scope

  // Makes `shapes` the current language's table; entries keep their place until the next call.
  void UseTable(const std::vector<TestEntry>& shapes, u32 language = 0) {
    tables_[language] = MakeTable(shapes);
    lading::gState.fileTables[language] = tables_[language].data();
    lading::gState.fileTableSizes[language] = static_cast<u32>(tables_[language].size());
    if (lading::gState.languageCount <= language) lading::gState.languageCount = language + 1;
    if (static_cast<lading::i32>(language) == lading::gState.currentLanguage) {
      lading::gState.firstEntry = tables_[language].data() + 4;
      lading::gState.entryCount = static_cast<u32>(shapes.size());
    }
  }
  void UseLanguage(const ProjectLanguage& shape, u32 language = 0) {
    records_[language] = MakeLanguageRecord(shape);
    lading::gState.languageRecords[language] = records_[language].data();
    lading::gState.languageRecordSizes[language] = static_cast<u32>(records_[language].size());
    if (lading::gState.languageCount <= language) lading::gState.languageCount = language + 1;
    if (lading::gState.currentLanguage < 0) lading::gState.currentLanguage = 0;
    if (static_cast<lading::i32>(language) == lading::gState.currentLanguage) {
      lading::gState.currentRecord = records_[language].data();
      lading::gState.currentRecordSize = static_cast<u32>(records_[language].size());
    }
  }
  // Entry `index` of language `language`'s table.
  u8* Entry(u32 index, u32 language = 0) {
    u8* e = tables_[language].data() + 4;
    for (u32 i = 0; i < index; ++i) e += lading::FileEntryRecordSize(e);
    return e;
  }
  void SetInstallFolder(const std::string& folder) {
    strcpy(lading::gState.installFolder, folder.c_str());
  }

 private:
  lading::InstallState saved_;
  char buffers_[8][260];
  char workPath_[520];
  std::vector<u8> tables_[lading::kMaxLanguages];
  std::vector<u8> records_[lading::kMaxLanguages];
};

}  // namespace lading_test
