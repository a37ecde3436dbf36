// The setup's uninstall log read back by the uninstaller's own reader: a log written for every
// destination kind reads as whole and names the very paths that were installed, and a
// destination the setup refuses to record is one the reader would refuse too.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "install/extraction/destination_path.h"
#include "install/finish/finish_installation.h"
#include "install/finish/record_path.h"
#include "install_test_support.h"
#include "record_paths.h"
#include "uninstall_data.h"

namespace lading {
namespace {

using lading_test::TestEntry;

// The smallest PE file the reader accepts: headers and one section of raw data ending at
// 0x400, then the 8 bytes that the extraction leaves for the first header.
std::string UninstallerAsExtracted() {
  std::string image(0x400, '\0');
  const u32 pe = 0x80;
  image[0] = 'M';
  image[1] = 'Z';
  WriteU32(reinterpret_cast<u8*>(&image[0x3C]), pe);
  image.replace(pe, 4, std::string("PE\0\0", 4));
  WriteU16(reinterpret_cast<u8*>(&image[pe + 6]), 1);   // one section
  WriteU16(reinterpret_cast<u8*>(&image[pe + 20]), 0);  // no optional header
  u8* section = reinterpret_cast<u8*>(&image[pe + 24]);
  WriteU32(section + 16, 0x200);  // SizeOfRawData
  WriteU32(section + 20, 0x200);  // PointerToRawData
  return image + std::string(8, '\0');
}

void CollectRecord(void* context, const FileRecord& record) {
  static_cast<std::vector<FileRecord>*>(context)->push_back(record);
}

class UninstallLogRoundTrip : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    char pattern[] = "/tmp/lt_trip_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ + "/uninst.exe";
    SetInstallFolder("C:\\Program Files\\Lading\\");
    strcpy(gState.uninstallerPath, file_.c_str());
    strcpy(gState.uninstallerFolder, "C:\\Program Files\\Lading\\");
  }
  void TearDown() override {
    unlink(file_.c_str());
    rmdir(folder_.c_str());
    InstallStateFixture::TearDown();
  }
  std::string folder_, file_;
};

TEST_F(UninstallLogRoundTrip, EveryDestinationKindReadsBackAsTheInstalledPath) {
  std::vector<TestEntry> entries;
  for (u32 kind = 0; kind <= 11; ++kind) {
    TestEntry e;
    e.name = "sub\\kind" + std::to_string(kind) + ".dat";
    e.destinationKind = kind;
    entries.push_back(e);
  }
  struct Custom { const char* folder; const char* name; };
  const Custom customs[] = {
      {"D:\\Data", "d.dat"},
      {"\\\\server\\share\\dir", "unc.dat"},
      {"#InstallDir#\\plugins", "p.dll"},
      {"c:\\program files\\lading\\lower", "case.dat"},  // below the uninstaller, other case
  };
  for (const Custom& c : customs) {
    TestEntry e;
    e.name = c.name;
    e.destinationKind = 8;
    e.customFolder = c.folder;
    e.flags |= SharedFile;
    entries.push_back(e);
  }
  TestEntry folderEntry;
  folderEntry.name = "data\\";
  folderEntry.destinationKind = 0;
  folderEntry.flags |= FolderEntry;
  entries.push_back(folderEntry);
  UseTable(entries);
  std::vector<std::string> installed;
  for (u32 i = 0; i < entries.size(); ++i) {
    SetFileEntryStatus(Entry(i), StatusNew);
    ASSERT_EQ(GetDestinationPath(Entry(i)), kDestinationFree) << entries[i].name;
    std::string path = gState.workPath;
    if (!path.empty() && path.back() == '\\') path.pop_back();  // a folder entry
    installed.push_back(path);
  }
  lading_test::WriteText(file_, UninstallerAsExtracted());
  gState.copyStarted = true;
  FinishInstallation();
  ASSERT_EQ(gState.outcomeCode, 0);

  std::string bytes = lading_test::FileContents(file_);
  UninstallLog log = {};
  ASSERT_EQ(ReadUninstallLog(reinterpret_cast<const u8*>(bytes.data()),
                             static_cast<u32>(bytes.size()), &log),
            LogState::Readable);
  std::vector<FileRecord> records;
  ForEachFileRecordNewestFirst(log, CollectRecord, &records);
  ASSERT_EQ(records.size(), installed.size());
  for (size_t i = 0; i < records.size(); ++i) {
    char folder[260], path[260];
    ASSERT_TRUE(ResolveRecordFolder(gState.uninstallerFolder, records[i].folder, folder, 260));
    ASSERT_TRUE(JoinRecordPath(folder, records[i].name, path, 260));
    EXPECT_STRCASEEQ(path, installed[i].c_str()) << entries[i].name;
  }
}

// What the setup would record and what the uninstaller's reader accepts are one rule: each
// path is split as the log writes it, and the reader judges the record made of it.
TEST_F(UninstallLogRoundTrip, TheSetupRefusesExactlyTheRecordsTheReaderRefuses) {
  struct Case { const char* what; const char* path; bool recordable; };
  const Case cases[] = {
      {"below the uninstaller", "C:\\Program Files\\Lading\\bin\\a.dll", true},
      {"another drive", "D:\\x.txt", true},
      {"a share", "\\\\server\\share\\x.txt", true},
      {"a drive root", "E:\\x.txt", true},
      {"a folder entry", "C:\\Program Files\\Lading\\data\\", true},
      {"the current drive's root", "\\Apps\\x.txt", false},
      {"a kept token", "#MyDocuments#\\Notes\\n.txt", false},
      {"relative", "notes\\n.txt", false},
      {"no folder at all", "n.txt", false},
      {"a slash in the name", "C:\\Program Files\\Lading\\a/b.txt", false},
      {"a slash elsewhere", "D:\\data\\a/b.txt", false},
      {"an empty subfolder", "C:\\Program Files\\Lading\\\\x.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRecordableDestination(c.path), c.recordable) << c.what;
    char folder[260], name[260];
    SplitRecordPath(c.path, gState.uninstallerFolder, folder, name);
    std::string record;
    record += static_cast<char>(strlen(folder)) + std::string(1, '\0') + folder;
    record += static_cast<char>(strlen(name)) + std::string(1, '\0') + name;
    record += '\0';
    ByteReader reader = {reinterpret_cast<const u8*>(record.data()),
                         static_cast<u32>(record.size())};
    FileRecord read;
    EXPECT_EQ(ReadFileRecord(&reader, &read), c.recordable) << c.what << ": the reader differs";
  }
}

}  // namespace
}  // namespace lading
