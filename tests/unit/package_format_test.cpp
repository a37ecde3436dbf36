// A minimal setup file written byte by byte from the record layouts, independently of the
// package writer: the writer must produce exactly these bytes, and the loader and the payload
// stream must read them as the layouts say.
#include <ctype.h>

#include "package/decompress.h"
#include "package/payload_stream.h"
#include "golden_package.h"
#include "package_test_support.h"
#include "messages/text_table.h"
#include "writer/file_table.h"
#include "writer/small_records.h"

namespace lading_test {
namespace {
using namespace golden;

// The hand-written records measured against the byte maps of formats/: each one's fixed part
// and the variable parts it holds, so a slip in the hand-written hex shows here.
TEST(PackageGolden, HandWrittenRecordsHaveTheSizesOfTheirLayouts) {
  struct Case { const char* what; size_t size; size_t fromLayout; };
  const Case cases[] = {
      {"settings: fixed part, one PageLayout", kSettingsData.size(),
       lading::kSetupSettingsFixedSize + lading::kPageLayoutSize},
      {"language: fixed part, \"English\", \"C:\\App\", one text", kLanguageData.size(),
       lading::kLanguageRecordFixedSize + sizeof "English" + sizeof "C:\\App" +
           lading::kSectionCountSize + sizeof "Welcome"},
      {"file table: count, one entry with ten strings", kFileTableData.size(),
       4 + lading::kFileEntryFixedSize + sizeof "hello.txt" + 9},
      {"stored file: method byte, zlib header, stored block of 5, Adler-32", kHelloStored.size(),
       1 + 2 + 5 + 5 + 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.fromLayout) << c.what;
  EXPECT_EQ(lading::ReadU32(&kFileTableData[4]), 0x41u) << "recordSize of the one entry";
}

TEST(PackageGolden, WriterProducesTheHandWrittenBytes) {
  SetupSettings settings;
  settings.frameWidth = 500;
  settings.frameHeight = 360;
  PageLayout page;
  page.bannerHeight = 0x3A;
  page.bannerColour = 0x00FFFFFF;
  settings.pages[0] = page;
  EXPECT_EQ(EncodeSettings(settings), kSettingsData);

  LanguageRecord language;
  language.languageFlags = lading::FolderChangeable;
  language.languageName = "English";
  language.defaultFolder = "C:\\App";
  language.pageSequence = {0};
  language.sections[0] = TextSection{"Welcome"};
  EXPECT_EQ(EncodeLanguageRecord(language), kLanguageData);

  FileEntry entry;
  entry.flags = lading::PlatformBits;
  entry.checksum = Checksum(Bytes{'h', 'e', 'l', 'l', 'o'});
  entry.size = 5;
  entry.packedSize = 17;
  entry.strings[0] = "hello.txt";
  EXPECT_EQ(EncodeFileTable({entry}), kFileTableData);

  // The records are the writer's own encodings, so the whole file is compared with the
  // hand-written one; only the title's and the file's zlib streams are given, because a
  // compressor is free to choose other blocks than the hand-written stored ones.
  Bytes title = Hex("03000000 01 | 7801 01 0300 FCFF 486900 01AD00B2");
  std::vector<Bytes> records = {
      EncodeChunk(lading::SettingsChunk, EncodeSettings(settings)),
      EncodeChunk(lading::BackgroundTitleChunk, title, lading::Compressed),
      EncodeChunk(lading::LanguageChunk, EncodeLanguageRecord(language)),
      EncodeChunk(lading::FileTableChunk, EncodeFileTable({entry})),
  };
  EXPECT_EQ(AssembleSetup(Zeros(1020), records, kHelloStored).setup, Golden());
}

class PackageGoldenLoad : public PackageTest {};

TEST_F(PackageGoldenLoad, LoaderReadsEveryField) {
  ASSERT_TRUE(LoadBytes(Golden()));
  lading::InstallState& s = lading::gState;
  EXPECT_EQ(s.settingsSize, 0xEEu);
  EXPECT_EQ(lading::ReadU32(s.settings + lading::kSettingsFrameWidthAt), 500u);
  ASSERT_NE(s.pageLayouts[0], nullptr);
  EXPECT_EQ(s.pageLayouts[0], s.settings + 0xB6);
  EXPECT_EQ(lading::ReadU32(s.pageLayouts[0] + lading::kBannerHeightAt), 0x3Au);
  EXPECT_EQ(s.pageLayouts[1], nullptr);
  ASSERT_NE(s.backgroundTitle, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(s.backgroundTitle), "Hi");
  EXPECT_EQ(s.languageCount, 1u);
  EXPECT_EQ(s.currentLanguage, 0);
  EXPECT_STREQ(
      lading::RecordText(s.currentRecord, s.currentRecordSize, lading::kLanguageNameOffsetAt),
      "English");
  EXPECT_STREQ(lading::GetText(0, 0), "Welcome");
  EXPECT_STREQ(s.installFolder, "C:\\App");
  EXPECT_EQ(s.entryCount, 1u);
  EXPECT_EQ(s.firstEntry, s.fileTables[0] + 4);
  EXPECT_EQ(lading::ReadU32(s.firstEntry + lading::kEntryChecksumAt), 0xC9Fu);
  // Payload record header at 1020 + 6 + (8 + 0xEE) + (8 + 0x13) + (8 + 0xA3) + (8 + 0x45).
  uint32_t header = 1020 + 6 + 8 + 0xEE + 8 + 0x13 + 8 + 0xA3 + 8 + 0x45;
  EXPECT_EQ(s.payloadStart, header + 8);
  EXPECT_EQ(s.payloadDataStart, header + 12);
  EXPECT_EQ(s.volumeSize, 17u);
  EXPECT_EQ(s.volumeRemaining, 17u);
}

TEST_F(PackageGoldenLoad, PayloadStreamExtractsTheStoredFile) {
  ASSERT_TRUE(LoadBytes(Golden()));
  lading::InstallState& s = lading::gState;
  s.sourceFile = lading::OpenExistingFile(s.packagePath, lading::OpenMode::ReadShared);
  ASSERT_EQ(lading::SeekPayload(0), 0);
  std::string out = folder_ + "hello.txt";
  lading::FileHandle output = lading::CreateFileForWrite(out.c_str());
  uint32_t written = 0, checksum = 0;
  EXPECT_EQ(lading::ExtractStream(output, &s.sourceFile, 17, &written, &checksum),
            lading::StreamOk);
  lading::CloseFile(&output);
  EXPECT_EQ(written, 5u);
  EXPECT_EQ(checksum, 0xC9Fu);
  EXPECT_EQ(ReadWholeFile(out), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

}  // namespace
}  // namespace lading_test
