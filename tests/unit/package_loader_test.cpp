// LoadPackage over setup files built with the package writer: the record walk, language
// groups, completeness, and the rejection of records that point outside themselves.
#include <functional>

#include "formats/package_format.h"
#include "package_test_support.h"
#include "temp_folder.h"
#include "messages/text_table.h"
#include "writer/file_table.h"
#include "writer/small_records.h"

namespace lading_test {
namespace {

using lading::gState;

// Wraps data in a record without the Compressed flag, so the loader reads it as stored bytes.
Bytes Stored(uint16_t id, const Bytes& data) { return EncodeChunk(id, data); }

class LoaderTest : public PackageTest {};

// FindPackage returns the offset just past the 6-byte magic, or 0 when the magic does not lie
// wholly within bytes 1020 to 199999. A magic at 199994 fills 199994 to 199999 and is found; at
// 199995 its last byte would be 200000, so it is not.
TEST(FindPackage, MagicMustLieWhollyBetween1020And199999) {
  struct Case {
    uint32_t magicAt;
    uint32_t fileSize;
    bool found;
  };
  const Case cases[] = {
      {1020, 2000, true},      {1019, 2000, false},  // starts before the search
      {199994, 200100, true},                        // its last byte is 199999
      {199995, 200100, false},                       // runs past the window
      {200000, 200100, false}, {1500, 1526, true},   // a file shorter than the window
      {1500, 1505, false},
  };
  // FindPackage reads through a real file handle, so each case is written to disk in a temporary
  // folder that is removed at the end.
  const std::string folder = lading_test::MakeTempFolder("find");
  ASSERT_FALSE(folder.empty());
  std::string path = folder + "setup.exe";
  lading::ResetInstallState(&gState);
  for (const Case& c : cases) {
    Bytes file(c.fileSize, 0x77);  // also the magic's first byte, to tempt a sloppy search
    // The bound stops at the end of the file, so in the last case only five bytes of the magic are
    // written and the search must not accept a cut-off magic.
    for (uint32_t i = 0; i < 6 && c.magicAt + i < c.fileSize; ++i)
      file[c.magicAt + i] = lading::kPackageMagic[i];
    WriteWholeFile(path, file);
    lading::FileHandle f = lading::OpenExistingFile(path.c_str(), lading::OpenMode::ReadShared);
    // For a magic at 1020 the expected result is 1026.
    EXPECT_EQ(lading::FindPackage(f), c.found ? c.magicAt + 6 : 0u) << c.magicAt;
    lading::CloseFile(&f);
  }
  lading::FreePackage();
  std::filesystem::remove_all(folder);
}

// Records of ids the loader does not use are placed between the settings record and the first
// language record; the load must step over each by its length and still find the language.
TEST_F(LoaderTest, PassesOverUnknownAndUnusedRecords) {
  PackageParts p = BasicPackage();
  Bytes junk = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  std::vector<Bytes> skipped;
  for (uint16_t id : {5177, 5180, 5187, 1, 5172, 5190, 0x7F7E, 0xFFFF})
    skipped.push_back(Stored(id, junk));
  // Compressed ones too: their data is never looked at.
  skipped.push_back(EncodeChunk(5177, junk, lading::Compressed));
  // Index 1 puts them directly after the settings record.
  p.records.insert(p.records.begin() + 1, skipped.begin(), skipped.end());
  ASSERT_TRUE(LoadBytes(p.Build()));
  EXPECT_EQ(gState.languageCount, 1u);
  EXPECT_STREQ(lading::GetText(0, 0), "L0 welcome");
}

// Empty records with the ids of settings, language and single-page data are skipped rather than
// read: the package keeps its two languages, L0 stays first, and no single-page mode is set.
TEST_F(LoaderTest, ZeroLengthRecordsArePassedOverWhateverTheirId) {
  PackageParts p = BasicPackage(2);
  p.records.insert(p.records.begin() + 1, Stored(lading::LanguageChunk, {}));
  p.records.insert(p.records.begin() + 1, Stored(lading::SettingsChunk, {}));
  p.records.insert(p.records.begin() + 1, Stored(lading::SinglePageChunk, {}));
  ASSERT_TRUE(LoadBytes(p.Build()));
  EXPECT_EQ(gState.languageCount, 2u);
  EXPECT_FALSE(gState.singlePagePackage);
  EXPECT_STREQ(lading::RecordText(gState.languageRecords[0], gState.languageRecordSizes[0],
                                  lading::kLanguageNameOffsetAt),
               "L0");
}

// A compressed record holds a 4-byte unpacked size, a method byte and the stream. Only method 1
// with zlib data and a size equal to what the stream yields loads here; one more or one less, a
// size too large to allocate, no stream, or a stream missing its last 8 bytes each fail the load.
TEST_F(LoaderTest, CompressedRecordMustUseAKnownMethodAndItsAnnouncedSize) {
  Bytes language = EncodeLanguageRecord(Language("L0", "C:\\A"));
  Bytes zlib = CompressStream(language, Method::Zlib);
  auto compressed = [&](uint32_t unpacked, uint8_t method, const Bytes& stream) {
    Bytes data;
    PutU32(data, unpacked);
    PutU8(data, method);
    PutBytes(data, stream);
    return EncodeChunk(lading::LanguageChunk, data, lading::Compressed);
  };
  uint32_t size = static_cast<uint32_t>(language.size());
  struct Case {
    const char* what;
    Bytes record;
    bool loads;
  };
  const Case cases[] = {
      {"as announced", compressed(size, 1, zlib), true},
      {"method 3", compressed(size, 3, zlib), false},
      {"method 0", compressed(size, 0, zlib), false},
      {"announces more than the stream gives", compressed(size + 1, 1, zlib), false},
      {"announces less than the stream gives", compressed(size - 1, 1, zlib), false},
      {"announces more than could be allocated", compressed(0xFFFFFFF0u, 1, zlib), false},
      {"no stream behind the method byte", compressed(0, 1, {}), false},
      {"truncated stream", compressed(size, 1, Bytes(zlib.begin(), zlib.end() - 8)), false},
  };
  for (const Case& c : cases) {
    PackageParts p;
    p.records = {SettingsChunkBytes(), c.record};
    EXPECT_EQ(LoadBytes(p.Build()), c.loads) << c.what;
    // After a failed load no language record may remain.
    EXPECT_EQ(gState.languageRecords[0] != nullptr, c.loads) << c.what << ": nothing kept";
  }
}

// ReadChunk is called directly on a file holding only the record's data. Buffer and size start
// nonzero so the test sees them reset to null and 0 on every error; the bzip2 record uses method
// byte 2 and unpacks to 100 bytes of 'x'.
TEST_F(LoaderTest, ReadChunkReportsItsErrorsAndLeavesNoBuffer) {
  struct Case {
    const char* what;
    Bytes data;
    lading::ChunkHeader header;
    int32_t result;
  };
  Bytes stream = CompressStream(Bytes(100, 'x'), Method::Bzip2);
  Bytes packed;
  PutU32(packed, 100);
  PutU8(packed, 2);
  PutBytes(packed, stream);
  Bytes huge = packed;
  // The size field is little-endian, so byte 3 is its top byte: 100 becomes 0x7F000064, which
  // ReadChunk reports as ChunkNoMemory.
  huge[3] = 0x7F;
  Bytes wrongSize = packed;
  // Announcing 99 while the stream yields 100 bytes gives ChunkDataError.
  wrongSize[0] = 99;
  const Case cases[] = {
      {"stored", Bytes(10, 1), {lading::SettingsChunk, 0, 10}, lading::ChunkRead},
      {"stored past the end", Bytes(10, 1), {lading::SettingsChunk, 0, 11}, lading::ChunkReadError},
      {"compressed",
       packed,
       {lading::SettingsChunk, 1, static_cast<uint32_t>(packed.size())},
       lading::ChunkRead},
      {"unpacked size too large",
       huge,
       {lading::SettingsChunk, 1, static_cast<uint32_t>(huge.size())},
       lading::ChunkNoMemory},
      {"unpacked size wrong",
       wrongSize,
       {lading::SettingsChunk, 1, static_cast<uint32_t>(wrongSize.size())},
       lading::ChunkDataError},
  };
  std::string path = folder_ + "record.bin";
  for (const Case& c : cases) {
    WriteWholeFile(path, c.data);
    lading::FileHandle f = lading::OpenExistingFile(path.c_str(), lading::OpenMode::ReadShared);
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    uint32_t size = 7;
    EXPECT_EQ(lading::ReadChunk(&f, c.header, &buffer, &size), c.result) << c.what;
    EXPECT_EQ(buffer != nullptr, c.result == lading::ChunkRead) << c.what;
    // On success size is the unpacked length: 100 for the compressed record, 10 for the stored
    // one.
    EXPECT_EQ(size, c.result == lading::ChunkRead ? (c.header.flags ? 100u : 10u) : 0u) << c.what;
    lading::Release(buffer);
    lading::CloseFile(&f);
  }
}

// The payload record ends the file: header byte 0x7F, a 4-byte length field, a 4-byte count N,
// then the payload. Whatever the length field holds, the loader takes the volume size from N, here
// 50.
TEST_F(LoaderTest, PayloadLengthFieldIsNotReadOnlyNCounts) {
  PackageParts p = BasicPackage();
  p.payload = Bytes(50, 9);
  Bytes file = p.Build();
  // With 50 payload bytes the header starts 50 + 4 + 8 bytes before the end, so N sits at header +
  // 8 and the payload at header + 12.
  size_t header = file.size() - 50 - 4 - 8;
  ASSERT_EQ(file[header], 0x7F);
  for (uint32_t length : {0u, 1u, 0xFFFFFFFFu}) {
    // Writes the length field low byte first.
    for (int i = 0; i < 4; ++i) file[header + 4 + i] = static_cast<uint8_t>(length >> (8 * i));
    ASSERT_TRUE(LoadBytes(file)) << length;
    EXPECT_EQ(gState.payloadStart, header + 8);
    EXPECT_EQ(gState.payloadDataStart, header + 12);
    EXPECT_EQ(gState.volumeSize, 50u);
    EXPECT_EQ(gState.volumeRemaining, 50u);
    EXPECT_EQ(gState.volumeBase, 0u);
  }
}

// One payload byte short makes the file incomplete: the load fails, shows text 31 once with style
// 0x40, and keeps neither the settings nor the current record.
TEST_F(LoaderTest, IncompletePayloadShowsText31AndFails) {
  PackageParts p = BasicPackage();
  p.payload = Bytes(50, 9);
  Bytes file = p.Build();
  file.pop_back();
  EXPECT_FALSE(LoadBytes(file));
  EXPECT_EQ(lading::ShownMessageCount(), 1u);
  EXPECT_STREQ(lading::LastShownMessage(), "The setup file is damaged.");
  EXPECT_EQ(lading::LastShownStyle(), 0x40u);
  EXPECT_EQ(gState.settings, nullptr) << "a failed load keeps nothing";
  EXPECT_EQ(gState.currentRecord, nullptr);

  // With text 31 empty the failure is silent.
  lading::ForgetShownMessages();
  LanguageRecord silent = Language("L0", "C:\\A");
  (*silent.sections[7])[31] = "";
  p.records = {SettingsChunkBytes(), LanguageChunkBytes(silent)};
  file = p.Build();
  file.pop_back();
  EXPECT_FALSE(LoadBytes(file));
  EXPECT_EQ(lading::ShownMessageCount(), 0u);
}

// With resumeLanguage 1 the file must end right after N and carry no payload, and with 0 it must
// be complete; the other two pairings are rejected. When it loads, payloadDataStart equals the
// length of the truncated copy.
TEST_F(LoaderTest, ContinuationAcceptsExactlyTheTruncatedCopy) {
  PackageParts p = BasicPackage();
  p.payload = Bytes(50, 9);
  Bytes complete = p.Build();
  Bytes truncated(complete.begin(), complete.end() - 50);  // ends just after N
  struct Case {
    int32_t resume;
    const Bytes* file;
    bool loads;
  };
  const Case cases[] = {
      {1, &truncated, true},
      {1, &complete, false},
      {0, &complete, true},
      {0, &truncated, false},
  };
  for (const Case& c : cases) {
    gState.resumeLanguage = c.resume;
    EXPECT_EQ(LoadBytes(*c.file), c.loads) << c.resume << " " << c.file->size();
    if (c.loads) {
      EXPECT_EQ(gState.payloadDataStart, truncated.size());
    }
  }
}

// The single-page record holds a page and a language group. {6, 1} selects group 1 and forces page
// 6; {0xFFFF, 0} keeps group 0 with page 0xFFFF, the same page as with no record; group 2 does not
// exist in a two-language package, so the load fails and no language is current.
TEST_F(LoaderTest, SinglePageRecordSelectsItsLanguage) {
  struct Case {
    std::vector<int> singlePage;
    bool loads;
    int32_t language;
    uint16_t page;
  };
  const Case cases[] = {
      {{}, true, 0, 0xFFFF},
      {{6, 1}, true, 1, 6},
      {{0xFFFF, 0}, true, 0, 0xFFFF},
      {{6, 2}, false, -1, 0},  // names a group the package does not have
  };
  for (const Case& c : cases) {
    PackageParts p = BasicPackage(2);
    p.payload = Bytes(10, 1);
    if (!c.singlePage.empty())
      p.records.insert(p.records.begin() + 1,
                       Stored(lading::SinglePageChunk,
                              EncodeSinglePage(static_cast<uint16_t>(c.singlePage[0]),
                                               static_cast<uint16_t>(c.singlePage[1]))));
    Bytes file = p.Build();
    if (!c.singlePage.empty()) file.resize(file.size() - 10);  // complete without its payload
    EXPECT_EQ(LoadBytes(file), c.loads);
    EXPECT_EQ(gState.currentLanguage, c.language);
    if (!c.loads) continue;
    EXPECT_EQ(gState.singlePagePackage, !c.singlePage.empty());
    EXPECT_EQ(gState.forcedPage, c.page);
    // The welcome text of the selected group shows that its record became current.
    EXPECT_EQ(lading::GetText(0, 0), "L" + std::to_string(c.language) + " welcome");
  }
}

// Seventeen groups exceed the limit of sixteen, and the failed load leaves languageCount at 0.
TEST_F(LoaderTest, AtMostSixteenLanguages) {
  EXPECT_TRUE(LoadBytes(BasicPackage(16).Build()));
  EXPECT_EQ(gState.languageCount, 16u);
  EXPECT_FALSE(LoadBytes(BasicPackage(17).Build()));
  EXPECT_EQ(gState.languageCount, 0u);
}

// Without a language record, or with the settings record removed from the front, the load fails.
TEST_F(LoaderTest, PackageNeedsSettingsAndALanguage) {
  PackageParts p = BasicPackage(0);
  EXPECT_FALSE(LoadBytes(p.Build())) << "no language";
  p = BasicPackage(1);
  p.records.erase(p.records.begin());
  EXPECT_FALSE(LoadBytes(p.Build())) << "no settings";
}

// Each language record is followed by its own per-language records, tagged 0x10 + group, and a
// file table of group + 1 entries; the loader files each record under the language record that
// precedes it.
TEST_F(LoaderTest, PerLanguageRecordsBelongToTheLatestLanguage) {
  PackageParts p;
  p.records.push_back(SettingsChunkBytes());
  for (int g = 0; g < 2; ++g) {
    p.records.push_back(LanguageChunkBytes(Language("L" + std::to_string(g), "C:\\A")));
    Bytes tag = {static_cast<uint8_t>(0x10 + g), 0};
    p.records.push_back(Stored(lading::IniEntriesChunk, Scramble(tag, lading::kIniEntriesKey)));
    p.records.push_back(EncodeCompressedChunk(lading::RegistryEntriesChunk, tag, Method::Zlib));
    p.records.push_back(Stored(lading::FileEditsChunk, tag));
    p.records.push_back(Stored(lading::UninstallDataChunk, tag));
    FileEntry entry;
    entry.strings[0] = "file" + std::to_string(g);
    p.records.push_back(
        Stored(lading::FileTableChunk, EncodeFileTable(std::vector<FileEntry>(g + 1, entry))));
  }
  ASSERT_TRUE(LoadBytes(p.Build()));
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(gState.iniEntrySizes[g], 2u);
    // Ini entries stay scrambled in memory: XOR of the first byte with kIniEntriesKey gives back
    // the tag.
    EXPECT_EQ(gState.iniEntries[g][0] ^ lading::kIniEntriesKey, 0x10 + g) << "kept scrambled";
    // The registry record was zlib-compressed, so this checks the unpacked byte.
    EXPECT_EQ(gState.registryEntries[g][0], 0x10 + g);
    EXPECT_EQ(gState.fileEdits[g][0], 0x10 + g);
    EXPECT_EQ(gState.uninstallData[g][0], 0x10 + g);
  }
  // entryCount and firstEntry follow the current language: 1 entry for group 0 and 2 after
  // switching to group 1, whose first entry starts after the table's 4-byte count and whose name
  // follows the fixed part.
  EXPECT_EQ(gState.entryCount, 1u);
  lading::SelectLanguage(1);
  EXPECT_EQ(gState.entryCount, 2u);
  EXPECT_EQ(gState.firstEntry, gState.fileTables[1] + 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(gState.firstEntry + lading::kFileEntryFixedSize),
               "file1");
}

// A per-language record placed after the settings but before any language record has no group to
// belong to, so the whole load fails for each of the five ids.
TEST_F(LoaderTest, PerLanguageRecordBeforeTheFirstLanguageIsRejected) {
  for (uint16_t id : {lading::FileTableChunk, lading::IniEntriesChunk, lading::RegistryEntriesChunk,
                      lading::FileEditsChunk, lading::UninstallDataChunk}) {
    PackageParts p = BasicPackage();
    p.records.insert(p.records.begin() + 1, Stored(id, EncodeFileTable({})));
    EXPECT_FALSE(LoadBytes(p.Build())) << id;
  }
}

// Builds a package with a zlib-compressed screen-size list and one stored picture per size,
// picture i filled with byte i + 1, so the first byte of the chosen picture tells which one was
// taken.
TEST_F(LoaderTest, BackgroundPictureIsChosenForTheScreen) {
  auto withBackgrounds = [](const std::vector<ScreenSize>& sizes) {
    PackageParts p = BasicPackage();
    p.records.push_back(
        EncodeCompressedChunk(lading::ScreenSizesChunk, EncodeScreenSizes(sizes), Method::Zlib));
    for (size_t i = 0; i < sizes.size(); ++i)
      p.records.push_back(
          Stored(lading::BackgroundBitmapChunk, Bytes(20, static_cast<uint8_t>(i + 1))));
    return p.Build();
  };
  Bytes three = withBackgrounds({{800, 600}, {1280, 1024}, {1152, 864}});
  ASSERT_TRUE(LoadBytes(three));
  ASSERT_NE(gState.backgroundBitmap, nullptr);
  // Byte 3 marks the third picture, the 1152x864 entry.
  EXPECT_EQ(gState.backgroundBitmap[0], 3);
  EXPECT_EQ(gState.backgroundBitmapSize, 20u);

  gState.resumeLanguage = 1;  // the continuation shows no window: no background is read
  Bytes file = three;
  // Dropping the last 3 bytes, the payload, gives the truncated copy that a continuation accepts.
  file.resize(file.size() - 3);
  ASSERT_TRUE(LoadBytes(file));
  EXPECT_EQ(gState.backgroundBitmap, nullptr);
  // Reset so that the later loads expect a complete file.
  gState.resumeLanguage = 0;

  // An empty list leaves no picture chosen.
  ASSERT_TRUE(LoadBytes(withBackgrounds({})));
  EXPECT_EQ(gState.backgroundBitmap, nullptr);

  PackageParts noList = BasicPackage();
  noList.records.push_back(Stored(lading::BackgroundBitmapChunk, Bytes(20, 1)));
  ASSERT_TRUE(LoadBytes(noList.Build()));
  EXPECT_EQ(gState.backgroundBitmap, nullptr) << "without a list no picture is chosen";
}

// Three ways to break the chain of records: cutting off the payload record's 12 header bytes and 3
// payload bytes, giving a record a length past the end of the file, and overwriting the magic.
TEST_F(LoaderTest, BrokenChainFailsTheLoad) {
  PackageParts p = BasicPackage();
  Bytes file = p.Build();
  Bytes noPayload(file.begin(), file.end() - 3 - 12);
  EXPECT_FALSE(LoadBytes(noPayload)) << "chain ends without the payload record";
  PackageParts tooLong = BasicPackage();
  tooLong.records.push_back(Stored(5177, Bytes(4, 0)));
  file = tooLong.Build();
  // The added record's 4 data bytes sit just before the payload record, with its 4-byte length
  // field before them, so lengthAt + 3 is the field's top byte and the length becomes 0xFF000004.
  size_t lengthAt = file.size() - 3 - 12 - 4 - 4;
  file[lengthAt + 3] = 0xFF;  // the passed-over record now claims to run past the file
  EXPECT_FALSE(LoadBytes(file)) << "record length past the end";
  Bytes noMagic = BasicPackage().Build();
  // The package magic starts at 1020, so the search no longer finds it.
  noMagic[1020] = 'W';
  EXPECT_FALSE(LoadBytes(noMagic));
}

// FreePackage after a three-language load resets every pointer and count checked here, and a
// second call on the freed state must leave it the same.
TEST_F(LoaderTest, FreePackageClearsEveryReferenceAndMayRunTwice) {
  ASSERT_TRUE(LoadBytes(BasicPackage(3).Build()));
  lading::FreePackage();
  lading::FreePackage();
  EXPECT_EQ(gState.settings, nullptr);
  EXPECT_EQ(gState.packageWindow, nullptr);
  EXPECT_EQ(gState.languageCount, 0u);
  EXPECT_EQ(gState.currentLanguage, -1);
  EXPECT_EQ(gState.currentRecord, nullptr);
  EXPECT_EQ(gState.firstEntry, nullptr);
  for (uint32_t g = 0; g < lading::kMaxLanguages; ++g) {
    EXPECT_EQ(gState.languageRecords[g], nullptr);
    EXPECT_EQ(gState.languageFolders[g], nullptr);
  }
  for (const uint8_t* layout : gState.pageLayouts) {
    EXPECT_EQ(layout, nullptr);
  }
}

// Each case damages one offset, count or text of an otherwise valid package; the load must
// fail cleanly (the sanitizers watch for any read outside the records).
TEST_F(LoaderTest, RecordsPointingOutsideThemselvesAreRejected) {
  using Patch = std::function<void(Bytes&)>;
  struct Case {
    const char* what;
    uint16_t id;
    Patch patch;
  };
  // Returns a patch that overwrites the 4-byte value at a fixed offset.
  auto u32At = [](uint32_t at, uint32_t value) { return [=](Bytes& b) { SetU32(b, at, value); }; };
  // The record's current length, used as an offset that points just past its last byte.
  auto end = [](Bytes& b) { return static_cast<uint32_t>(b.size()); };
  const Case cases[] = {
      {"settings shorter than the fixed part", lading::SettingsChunk,
       [](Bytes& b) { b.resize(181); }},
      {"page layout offset at the end", lading::SettingsChunk,
       [&](Bytes& b) { SetU32(b, lading::kSettingsPageLayoutsAt + 8, end(b)); }},
      {"page layout running past the end", lading::SettingsChunk,
       [&](Bytes& b) { SetU32(b, lading::kSettingsPageLayoutsAt, end(b) - 55); }},
      {"page layout offset far outside", lading::SettingsChunk,
       u32At(lading::kSettingsPageLayoutsAt + 48, 0xFFFFFFF0)},
      {"page controls past the end", lading::SettingsChunk,
       [](Bytes& b) {
         // Sets the control count of the first page layout, found through its offset in the
         // settings, to 200 while the layout holds only 2 controls.
         b[lading::ReadU32(&b[lading::kSettingsPageLayoutsAt]) + lading::kPageControlCountAt] = 200;
       }},
      {"button bar controls past the end", lading::SettingsChunk,
       u32At(lading::kSettingsButtonBarCountAt, 0x08000000)},
      {"required file outside", lading::SettingsChunk,
       u32At(lading::kSettingsRequiredFileAt, 0x7FFFFFFF)},
      {"download location unterminated", lading::SettingsChunk,
       [&](Bytes& b) {
         // Appends one byte and points the download location at it, so the text runs to the
         // record's end with no terminator.
         b.push_back('x');
         SetU32(b, lading::kSettingsDownloadLocationAt, end(b) - 1);
       }},
      {"language shorter than the fixed part", lading::LanguageChunk,
       [](Bytes& b) { b.resize(0x89); }},
      {"language name at the end", lading::LanguageChunk,
       [&](Bytes& b) { SetU32(b, lading::kLanguageNameOffsetAt, end(b)); }},
      {"folder key far outside", lading::LanguageChunk,
       u32At(lading::kFolderKeyOffsetAt, 0xFFFFFFFF)},
      {"product name unterminated", lading::LanguageChunk,
       [&](Bytes& b) {
         // As with the download location, the product name starts at the record's last byte and
         // has no terminator.
         b.push_back('x');
         SetU32(b, lading::kProductNameOffsetAt, end(b) - 1);
       }},
      {"section offset outside", lading::LanguageChunk,
       u32At(lading::kLanguageSectionOffsetsAt + 4 * 12, 0x10000)},
      {"section count beyond its texts", lading::LanguageChunk,
       [&](Bytes& b) {
         // Appends the count 0x00FF, read low byte first as 255, and points section 9 at it, so
         // the count promises 255 texts with none after it.
         b.push_back(0xFF);
         b.push_back(0x00);
         SetU32(b, lading::kLanguageSectionOffsetsAt + 4 * 9, end(b) - 2);
       }},
      {"section count field cut off", lading::LanguageChunk,
       [&](Bytes& b) { SetU32(b, lading::kLanguageSectionOffsetsAt + 4 * 9, end(b) - 1); }},
      {"last text unterminated", lading::LanguageChunk, [](Bytes& b) { b.back() = 'x'; }},
      {"page sequence without its end", lading::LanguageChunk,
       [](Bytes& b) {
         // Sets the first 15 bytes of the page sequence to 1, so none of them ends the sequence.
         for (uint32_t i = 0; i < 15; ++i) b[lading::kPageSequenceAt + i] = 1;
       }},
      {"file entry size 0", lading::FileTableChunk, u32At(4, 0)},
      {"file entry past the table", lading::FileTableChunk,
       [&](Bytes& b) { SetU32(b, 4, end(b)); }},
      {"file entry strings cut", lading::FileTableChunk,
       [&](Bytes& b) { SetU32(b, 4, end(b) - 5); }},
      {"more entries than present", lading::FileTableChunk, u32At(0, 3)},
      {"entry announcing a version block it lacks", lading::FileTableChunk,
       u32At(4 + lading::kEntryFlagsAt, lading::CheckVersion | lading::HasFileTimes)},
      {"screen size count too large", lading::ScreenSizesChunk, u32At(0, 0x20000001)},
      {"page bitmap offset outside", lading::PageBitmapsChunk,
       [&](Bytes& b) { SetU32(b, 8, end(b)); }},
      {"page bitmap count too large", lading::PageBitmapsChunk, u32At(0, 0x40000000)},
      {"title style too short", lading::TitleStyleChunk, [](Bytes& b) { b.resize(71); }},
      {"background title unterminated", lading::BackgroundTitleChunk,
       [](Bytes& b) { b.back() = '!'; }},
  };
  // Each case builds an undamaged package and a copy in which the one record with the case's id is
  // patched; the records are rebuilt for every case because the patch changes them in place.
  for (const Case& c : cases) {
    SetupSettings settings = Settings();
    PageLayout page;
    page.pageControls.resize(2);
    settings.pages[0] = page;
    settings.buttonBarControls.resize(3);
    settings.requiredFile = "#InstallDir#\\need.dll";
    settings.downloadLocation = "http://example.invalid/pieces/";
    FileEntry entry;
    entry.strings[0] = "a.txt";
    TitleStyle style;
    std::vector<std::pair<uint16_t, Bytes>> records = {
        {lading::SettingsChunk, EncodeSettings(settings)},
        {lading::LanguageChunk, EncodeLanguageRecord(Language("L0", "C:\\A"))},
        {lading::FileTableChunk, EncodeFileTable({entry})},
        {lading::ScreenSizesChunk, EncodeScreenSizes({{640, 480}})},
        {lading::PageBitmapsChunk, EncodePageBitmaps({Bytes(40, 1), Bytes(40, 2)})},
        {lading::TitleStyleChunk, EncodeTitleStyle(style)},
        {lading::BackgroundTitleChunk, EncodeText("Title")},
    };
    PackageParts good, bad;
    for (auto& [id, data] : records) {
      good.records.push_back(EncodeCompressedChunk(id, data, Method::Zlib));
      // The good copy was taken before the patch, so the two packages differ only in this record.
      if (id == c.id) c.patch(data);
      bad.records.push_back(EncodeCompressedChunk(id, data, Method::Zlib));
    }
    // The undamaged load must succeed, so the failure of the second load comes from the patch
    // alone.
    EXPECT_TRUE(LoadBytes(good.Build())) << c.what << ": the undamaged package loads";
    EXPECT_FALSE(LoadBytes(bad.Build())) << c.what;
  }
}

}  // namespace
}  // namespace lading_test
