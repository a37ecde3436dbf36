// A minimal setup file written byte by byte from the record layouts, independently of the
// package writer: the writer must produce exactly these bytes, and the loader and the payload
// stream must read them as the layouts say.
#include <ctype.h>

#include "package/decompress.h"
#include "package/payload_stream.h"
#include "package_test_support.h"
#include "ui/text_table.h"
#include "writer/file_table.h"
#include "writer/small_records.h"

namespace lading_test {
namespace {

// Hex pairs; blanks, newlines and "|" separators are ignored, "#" starts a comment to the end
// of the line.
Bytes Hex(const char* text) {
  Bytes out;
  for (const char* p = text; *p;) {
    if (*p == '#') {
      while (*p && *p != '\n') ++p;
    } else if (isxdigit(static_cast<unsigned char>(p[0])) &&
               isxdigit(static_cast<unsigned char>(p[1]))) {
      out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
      p += 2;
    } else {
      ++p;
    }
  }
  return out;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// clang-format off
// SetupSettings: frame 500 x 360, button bar in the system colour, one PageLayout for page 0
// right after the fixed part (offset 0xB6).
const Bytes kSettingsData = Join({
    Hex("00000000 | 00000000 | 00000000 | F4010000 | 68010000 | 00 000000"),  // flags..frame flags
    Zeros(60),                                                                // wizard font
    Hex("FFFFFFFF | 00000000 | 00000000 | 00000000"),  // bar colour, height, count, controls
    Hex("00000000 | 00000000 | 00000000 | 00000000"),  // key root, key, required file, download
    Zeros(10),
    Hex("B6000000"), Zeros(12 * 4),                    // pageLayoutOffsets: page 0 only
    Zeros(4),
    // PageLayout of page 0 (56 bytes)
    Hex("00000000 FFFFFFFF FFFFFFFF FFFFFFFF | 00000000 FFFFFFFF 00000000"
        "3A000000 FFFFFF00 FFFFFFFF 00000000 | 0000 0000 | 00000000 00000000"),
});

// LanguageRecord: flags 0x0002, name "English" at 0x8A, default folder "C:\App" at 0x92,
// folder key root 1, page sequence 0 then end, section 0 at 0x99 with one text.
const Bytes kLanguageData = Join({
    Hex("0200 0000 | 00000000 | 00000000 | 00000000"),             // 0x00
    Hex("00000000 | 00000000 | 8A000000 | 00000000"),              // 0x10
    Hex("92000000 | 00000000 | 01000000 | 00000000"),              // 0x20
    Hex("00000000 | 00000000 | 00000000 | 00000000"),              // 0x30
    Hex("00000000 | 00FF"), Zeros(13), Zeros(3),                   // 0x40: page sequence
    Hex("99000000"), Zeros(12 * 4),                                // 0x56: section offsets
    Hex("456E676C69736800"),                                       // 0x8A "English"
    Hex("433A5C41707000"),                                         // 0x92 "C:\App"
    Hex("0100 57656C636F6D6500"),                                  // 0x99 1 text: "Welcome"
});

// FileTable with one entry of 65 bytes: "hello.txt", all platforms, 5 bytes, checksum 0xC9F,
// stored data at payload offset 0, 17 bytes.
const Bytes kFileTableData = Join({
    Hex("01000000"),
    Hex("41000000 | 0000 | 0000 | 00E00700 | 00000000 | 00000000 | 9F0C0000"
        "05000000 | 00000000 | 11000000 | 00000000 | 00000000 | 0000"),
    Hex("68656C6C6F2E74787400"), Zeros(9),
});

// "hello" as method byte 1 and a zlib stream with one stored block; Adler-32 0x062C0215.
const Bytes kHelloStored = Hex("01 | 7801 | 01 0500 FAFF 68656C6C6F | 062C0215");

const Bytes kGoldenTail = Join({
    Hex("7777 6754 2948"),                                    // magic at 1020
    Hex("3514 0000 EE000000"), kSettingsData,                 // SettingsChunk, stored
    // BackgroundTitleChunk, compressed: 3 bytes "Hi\0" as zlib (Adler-32 0x01AD00B2)
    Hex("3814 0100 13000000 | 03000000 01 | 7801 01 0300 FCFF 486900 01AD00B2"),
    Hex("3E14 0000 A3000000"), kLanguageData,                 // LanguageChunk
    Hex("3A14 0000 45000000"), kFileTableData,                // FileTableChunk
    Hex("7F7F 0000 11000000 | 11000000"), kHelloStored,       // PayloadChunk, N = 17
});

// clang-format on

Bytes Golden() { return Join({Zeros(1020), kGoldenTail}); }

TEST(PackageGolden, HandWrittenRecordsHaveTheirDeclaredSizes) {
  EXPECT_EQ(kSettingsData.size(), 0xEEu);
  EXPECT_EQ(kLanguageData.size(), 0xA3u);
  EXPECT_EQ(kFileTableData.size(), 0x45u);
  EXPECT_EQ(kHelloStored.size(), 17u);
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

  Bytes title = Hex("03000000 01 | 7801 01 0300 FCFF 486900 01AD00B2");
  std::vector<Bytes> records = {
      EncodeChunk(lading::SettingsChunk, kSettingsData),
      EncodeChunk(lading::BackgroundTitleChunk, title, lading::Compressed),
      EncodeChunk(lading::LanguageChunk, kLanguageData),
      EncodeChunk(lading::FileTableChunk, kFileTableData),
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
  std::string out = folder_ + "/hello.txt";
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
