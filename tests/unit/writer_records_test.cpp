// The package writer's record layouts, compression and setup file assembly, checked against
// the byte positions of the format rather than against the engine's reader.
#include <bzlib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "formats/package_format.h"
#include "writer/chunks.h"
#include "writer/file_table.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"
#include "writer/small_records.h"
#include "writer/strongest_deflate.h"

namespace lading::writer {
namespace {

// Reads a little-endian 32-bit value at byte `at`; `at()` throws when the offset is outside the
// buffer, so a record shorter than its layout fails the test instead of reading past the end.
uint32_t U32(const Bytes& b, size_t at) { return ReadU32(&b.at(at)); }
uint16_t U16(const Bytes& b, size_t at) { return ReadU16(&b.at(at)); }
// Reads the NUL-terminated text that starts at `at`.
std::string TextAt(const Bytes& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(&b.at(at)));
}

// Inflates with zlib's or bzip2's one-shot decoders into a buffer of the expected size, then
// shrinks it to what the decoder wrote, so a stream that decodes short shows up as a content
// mismatch.
Bytes Decompress(const Bytes& stream, Method method, size_t size) {
  Bytes out(size);
  if (method == Method::Zlib) {
    uLongf n = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &n, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(n);
  } else {
    unsigned int n = static_cast<unsigned int>(size);
    // The two zeros ask bzip2 for its normal memory use and no diagnostic output.
    EXPECT_EQ(
        BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &n,
                                   const_cast<char*>(reinterpret_cast<const char*>(stream.data())),
                                   static_cast<unsigned int>(stream.size()), 0, 0),
        BZ_OK);
    out.resize(n);
  }
  return out;
}

// A compressed record is laid out as: id (2 bytes), flags with the Compressed bit added (2),
// length of everything after the first 8 bytes (4), uncompressed size (4), method byte (1), then
// the stream from byte 13.
TEST(WriterChunks, CompressedRecordCarriesSizeMethodAndStream) {
  Bytes plain(5000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * i);
  for (Method method : {Method::Zlib, Method::Bzip2}) {
    Bytes record = EncodeCompressedChunk(LanguageChunk, plain, method, UninstallTrailer);
    EXPECT_EQ(U16(record, 0), LanguageChunk);
    EXPECT_EQ(U16(record, 2), Compressed | UninstallTrailer);
    EXPECT_EQ(U32(record, 4), record.size() - 8);
    EXPECT_EQ(U32(record, 8), plain.size());
    EXPECT_EQ(record[12], static_cast<uint8_t>(method));
    EXPECT_EQ(Decompress(Bytes(record.begin() + 13, record.end()), method, plain.size()), plain);
    // A second encoding of the same input must give the same bytes, for both methods.
    EXPECT_EQ(record, EncodeCompressedChunk(LanguageChunk, plain, method, UninstallTrailer))
        << "deterministic";
  }
  // Without a flags argument the record still carries a stream in its method's own format: a zlib
  // stream begins with 0x78.
  EXPECT_EQ(EncodeCompressedChunk(1, plain, Method::Zlib)[13], 0x78) << "zlib header";
  // bzip2 streams begin with "BZh" and the block-size digit; 9 is the largest block size.
  EXPECT_EQ(TextAt(EncodeCompressedChunk(1, plain, Method::Bzip2), 13).substr(0, 4), "BZh9");
}

// The strongest encoder must write what any zlib inflate reads: the 2-byte header (deflate,
// at most a 32 KB window, no preset dictionary, check bits), the Adler-32 of the content
// big-endian at the end; and it must pay for its time with a smaller stream where there is
// something to find.
TEST(WriterChunks, StrongestZlibIsAPlainZlibStream) {
  // Pseudo-random bytes from the top byte of a linear congruential sequence, so deflate finds
  // almost nothing to match.
  Bytes noise(70000);
  uint32_t x = 7;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  // Words of a small vocabulary in a seeded order: matches of many lengths and distances.
  static const char* const kWords[] = {"install", "folder ", "setup", "window", "file ", "the "};
  std::string text;
  // About 100000 bytes of the six words in a seeded order; each step appends one word chosen by
  // bits 16 and up of the same sequence.
  for (x = 3; text.size() < 100000;) text += kWords[((x = x * 1103515245u + 12345u) >> 16) % 6];
  struct Case {
    const char* what;
    Bytes plain;
    bool smaller;  // than zlib's level 9
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"one byte", {'x'}, false},
      {"incompressible", noise, false},
      {"one repeated byte past the window", Bytes(200000, 'z'), false},
      {"text", Bytes(text.begin(), text.end()), true},
  };
  for (const Case& c : cases) {
    Bytes stream = CompressStream(c.plain, Method::Zlib, Effort::Strongest);
    // Two header bytes plus the four-byte Adler-32 trailer is the least a zlib stream can hold.
    ASSERT_GE(stream.size(), 6u) << c.what;
    EXPECT_EQ(stream[0] & 0x0F, 8) << c.what << ": deflate";
    EXPECT_LE(stream[0] >> 4, 7) << c.what << ": window of at most 32 KB";
    // The header's check bits make the first two bytes, read as a big-endian number, a multiple of
    // 31.
    EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0) << c.what << ": header check bits";
    EXPECT_EQ(stream[1] & 0x20, 0) << c.what << ": no preset dictionary";
    uint32_t adler = static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), c.plain.data(),
                                                   static_cast<uInt>(c.plain.size())));
    size_t n = stream.size();
    // The last four bytes, read big-endian, must equal zlib's own Adler-32 of the content, started
    // from the value adler32 returns for no data.
    EXPECT_EQ(static_cast<uint32_t>(stream[n - 4]) << 24 | stream[n - 3] << 16 | stream[n - 2] << 8 |
                  stream[n - 1],
              adler)
        << c.what << ": Adler-32 trailer";
    EXPECT_EQ(Decompress(stream, Method::Zlib, c.plain.size()), c.plain) << c.what;
    EXPECT_EQ(stream, CompressStream(c.plain, Method::Zlib, Effort::Strongest))
        << c.what << ": deterministic";
    if (c.smaller) {
      // Only the text case must beat zlib's level 9; empty, tiny, random and single-byte inputs
      // leave nothing for the slower search to gain.
      EXPECT_LT(stream.size(), CompressStream(c.plain, Method::Zlib).size()) << c.what;
    }
  }
  // bzip2 has one strength: the effort changes nothing.
  EXPECT_EQ(CompressStream(noise, Method::Bzip2, Effort::Strongest), CompressStream(noise, Method::Bzip2));
}

// The strongest stream is the smaller of two encoders, and each wins somewhere: zopfli on text
// of repeated words (its iterated cost model finds the shorter parse) and on empty input (one
// fixed block against a stored one), libdeflate on skewed literals without matches (its
// Huffman tables fit better). Whichever wins, the stream is the winner's bytes and inflates
// to the content; an equal size keeps libdeflate's.
TEST(WriterChunks, StrongestZlibKeepsTheSmallerEncoderOutput) {
  static const char* const kWords[] = {"install", "folder ", "setup", "window", "file ", "the "};
  std::string words;
  uint32_t x = 3;
  while (words.size() < 20000) words += kWords[((x = x * 1103515245u + 12345u) >> 16) % 6];
  Bytes skewed;
  // 60000 letters drawn through a 16-character table in which the letters appear with unequal
  // counts, so literal frequencies are uneven but there are few long matches.
  for (x = 5; skewed.size() < 60000;) skewed.push_back("aaaaaaaabbbbcccd"[((x = x * 1103515245u + 12345u) >> 16) % 16]);
  enum Winner { Zopfli, Libdeflate };
  struct Case {
    const char* what;
    Bytes plain;
    Winner winner;
  };
  const Case cases[] = {
      {"repeated words", Bytes(words.begin(), words.end()), Zopfli},
      {"empty", {}, Zopfli},
      {"skewed literals", skewed, Libdeflate},
  };
  for (const Case& c : cases) {
    Bytes zopfli = CompressZlibZopfli(c.plain);
    Bytes libdeflate = CompressZlibLibdeflate(c.plain);
    Bytes strongest = CompressZlibStrongest(c.plain);
    if (c.winner == Zopfli) {
      // This check guards the fixture itself: if zopfli stops winning on this input, the equality
      // below would no longer test the choice.
      EXPECT_LT(zopfli.size(), libdeflate.size()) << c.what << ": the fixture no longer shows zopfli winning";
      EXPECT_EQ(strongest, zopfli) << c.what;
    } else {
      EXPECT_LT(libdeflate.size(), zopfli.size()) << c.what << ": the fixture no longer shows libdeflate winning";
      EXPECT_EQ(strongest, libdeflate) << c.what;
    }
    // Both candidate streams must inflate to the content on their own, not only the one that was
    // kept.
    EXPECT_EQ(Decompress(zopfli, Method::Zlib, c.plain.size()), c.plain) << c.what << ": zopfli";
    EXPECT_EQ(Decompress(libdeflate, Method::Zlib, c.plain.size()), c.plain) << c.what << ": libdeflate";
  }
}

// The files of a package are compressed on all cores at once: an encoder that kept state
// between calls, or shared it between threads, would make the package depend on which thread
// took which file. The same inputs on four threads at once give the bytes of one thread.
TEST(WriterChunks, StrongestZlibIsTheSameOnSeveralThreads) {
  std::vector<Bytes> inputs;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    Bytes plain;
    uint32_t x = seed;
    while (plain.size() < 6000 * seed) plain.push_back("setup folder window "[((x = x * 1103515245u + 12345u) >> 16) % 20]);
    inputs.push_back(plain);
  }
  std::vector<Bytes> alone;
  for (const Bytes& plain : inputs) alone.push_back(CompressZlibStrongest(plain));
  // Each thread writes only its own indexes, so `together` needs no lock; thread t takes inputs t
  // and t + 4.
  std::vector<Bytes> together(inputs.size());
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t i = t; i < inputs.size(); i += 4) together[i] = CompressZlibStrongest(inputs[i]);
    });
  for (std::thread& t : threads) t.join();
  // Every result computed on a thread must equal the one computed alone.
  for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(together[i], alone[i]) << "input " << i;
}

// The payload record carries id 0x7F7F, flags 0, then the payload length in both the length field
// and the count field, then the bytes themselves; so a payload of n bytes takes 12 + n bytes.
TEST(WriterChunks, PayloadRecordStatesNTwice) {
  Bytes record = EncodePayloadChunk({7, 8, 9});
  EXPECT_EQ(record, (Bytes{0x7F, 0x7F, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9}));
}

// On 300 zero bytes the output is exactly what scrambling adds to nothing, so the three positions
// checked pin the key stream; scrambling the result again must restore the zeros.
TEST(WriterChunks, ScrambleIsItsOwnInverse) {
  Bytes plain(300, 0);
  Bytes scrambled = Scramble(plain, kRegistryEntriesKey);
  EXPECT_EQ(scrambled[0], 65);
  EXPECT_EQ(scrambled[190], 255);
  EXPECT_EQ(scrambled[191], 0);
  EXPECT_EQ(Scramble(scrambled, kRegistryEntriesKey), plain);
}

TEST(WriterChunks, ChecksumRotatesAndAdds) {
  EXPECT_EQ(Checksum({}), 0u);
  // The expected values fit rotating the sum left by one bit and then adding the byte: 0x68, 0xD0
  // + 0x65 = 0x135, 0x26A + 0x6C = 0x2D6, 0x5AC + 0x6C = 0x618, 0xC30 + 0x6F = 0xC9F.
  EXPECT_EQ(Checksum({'h', 'e', 'l', 'l', 'o'}), 0xC9Fu);
  EXPECT_EQ(Checksum(Bytes(33, 0xFF)), Checksum(Bytes(33, 0xFF)));
  Bytes highBit(32, 0);
  highBit[0] = 0x80;  // the top bit travels round the word in 32 rotations
  // After 0x80 comes in first, 24 more rotations move it to bit 31; the 26th byte rotates it round
  // to bit 0, and the added bytes are zero.
  EXPECT_EQ(Checksum(Bytes(highBit.begin(), highBit.begin() + 25)), 0x80000000u);
  EXPECT_EQ(Checksum(Bytes(highBit.begin(), highBit.begin() + 26)), 0x1u);
}

TEST(WriterSetup, PadsTheImageAndPlacesTheMagicBehindIt) {
  // A 10-byte image is padded with zeros to 1020 bytes; the 6-byte magic follows, then the 9-byte
  // record (8-byte header and one byte), then the 12-byte payload record of an empty payload.
  SetupFile small = AssembleSetup(Bytes(10, 0xAA), {EncodeChunk(5177, {1})}, {});
  EXPECT_EQ(small.setup.size(), 1020u + 6 + 9 + 12);
  EXPECT_EQ(small.setup[9], 0xAA);
  EXPECT_EQ(small.setup[10], 0);
  EXPECT_EQ(TextAt(small.setup, 1020).substr(0, 6), "wwgT)H");
  EXPECT_EQ(U16(small.setup, 1026), 5177);

  // Image and magic may together fill at most 200000 bytes: an image of 199994 bytes is not
  // padded, one byte more throws.
  SetupFile large = AssembleSetup(Bytes(199994, 1), {}, {});
  EXPECT_EQ(TextAt(large.setup, 199994).substr(0, 6), "wwgT)H");
  EXPECT_THROW(AssembleSetup(Bytes(199995, 1), {}, {}), std::length_error);
}

// With sizes {1000, 600} the first 1000 payload bytes stay in the setup file and the remaining
// 1500 go to data files of at most 600 bytes: 600, 600 and 300.
TEST(WriterSetup, SplitsThePayloadIntoDataFiles) {
  Bytes payload(2500);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i);
  SetupFile files = AssembleSetup({}, {}, payload, {1000, 600});
  ASSERT_EQ(files.dataFiles.size(), 3u);
  // Bytes 8 to 11 of the payload record hold the count of payload bytes kept in the setup file.
  EXPECT_EQ(U32(files.setup, 1026 + 8), 1000u);
  EXPECT_EQ(files.setup.size(), 1026u + 12 + 1000);
  EXPECT_EQ(files.setup.back(), payload[999]);
  const uint32_t sizes[] = {600, 600, 300};
  size_t at = 1000;
  for (size_t i = 0; i < 3; ++i) {
    const Bytes& d = files.dataFiles[i];
    // Each data file starts with its own byte count, followed by the next stretch of the payload.
    EXPECT_EQ(U32(d, 0), sizes[i]);
    EXPECT_EQ(Bytes(d.begin() + 4, d.end()),
              Bytes(payload.begin() + at, payload.begin() + at + sizes[i]));
    at += sizes[i];
  }
  // Without split sizes no data files are made; a first size of 0 moves the whole payload into one
  // data file, and a data file size of 0 throws.
  EXPECT_TRUE(AssembleSetup({}, {}, payload).dataFiles.empty());
  EXPECT_EQ(AssembleSetup({}, {}, payload, {0, 5000}).dataFiles.size(), 1u);
  EXPECT_THROW(AssembleSetup({}, {}, payload, {1000, 0}), std::invalid_argument);
}

// AppendToPayload returns the offset at which the data begins: 0 for the first file, the first
// file's stored length for the second.
TEST(WriterSetup, StoredFilesAreAppendedInOrder) {
  Bytes payload;
  StoredFile a = StoreFile(Bytes(100, 'a'), Method::Zlib);
  StoredFile b = StoreFile(Bytes(100, 'b'), Method::Bzip2);
  EXPECT_EQ(AppendToPayload(payload, a.data), 0u);
  EXPECT_EQ(AppendToPayload(payload, b.data), a.data.size());
  // The stored data begin with the method byte, 1 for zlib and 2 for bzip2 here, and keep the
  // uncompressed size and checksum of the content.
  EXPECT_EQ(a.data[0], 1);
  EXPECT_EQ(b.data[0], 2);
  EXPECT_EQ(a.size, 100u);
  EXPECT_EQ(a.checksum, Checksum(Bytes(100, 'a')));
}

// The fixed part is 46 bytes; either version check adds the same 20-byte version block and file
// times add 24 bytes, so all three flags give 46 + 20 + 24 = 90.
TEST(WriterRecords, FileEntryPlacesItsOptionalBlocksBeforeTheStrings) {
  struct Case {
    uint32_t flags;
    size_t stringsAt;
  };
  const Case cases[] = {
      {0, 46},
      {CheckVersion, 66},
      {CheckLanguage, 66},
      {HasFileTimes, 70},
      {CheckVersion | CheckLanguage | HasFileTimes, 90},
  };
  for (const Case& c : cases) {
    FileEntry e;
    e.flags = c.flags;
    e.version.versionMs = 0x00050001;
    e.version.languageId = 0x0409;
    e.fileTimes = {1, 2, 3, 4, 5, 6};
    e.strings[0] = "bin\\app.exe";
    e.strings[9] = "#ProgramFiles#\\App";
    e.dataList = 3;
    Bytes b = EncodeFileEntry(e);
    // The entry's first four bytes give its total length.
    EXPECT_EQ(U32(b, 0), b.size());
    EXPECT_EQ(U32(b, kEntryTempPathAt), 0u);
    EXPECT_EQ(U16(b, kEntryDataListAt), 3);
    EXPECT_EQ(TextAt(b, c.stringsAt), "bin\\app.exe") << c.flags;
    // Strings follow one another NUL-terminated: string 0 takes 12 bytes, strings 1 to 8 are empty
    // and take one byte each, so string 9 starts 20 bytes on and takes 19.
    EXPECT_EQ(TextAt(b, c.stringsAt + 12 + 8), "#ProgramFiles#\\App");
    EXPECT_EQ(b.size(), c.stringsAt + 12 + 8 + 19);
    if (c.flags & CheckVersion) {
      EXPECT_EQ(U32(b, 46 + kVersionLanguageAt), 0x0409u);
    }
    if (c.flags == HasFileTimes) {
      // With file times alone they start at byte 46; the sixth 32-bit time sits 20 bytes into the
      // block.
      EXPECT_EQ(U32(b, 46 + 20), 6u);
    }
  }
}

// Offsets in the fixed part point into the same record: the button bar controls come right after
// it, and an empty text is stored as offset 0 rather than as an empty string.
TEST(WriterRecords, SettingsOffsetsPointAtTheirRecords) {
  SetupSettings s;
  s.buttonBarControls = {ControlLayout{3, 1, 0x50010000, 0, 0, 10, 20, 90, 45}};
  s.requiredFile = "#SysDir#\\need.dll";
  PageLayout page;
  page.bannerControls = {ControlLayout{1, 1046}, ControlLayout{1, 1047}};
  s.pages[4] = page;
  Bytes b = EncodeSettings(s);
  EXPECT_EQ(U32(b, kSettingsButtonBarCountAt), 1u);
  uint32_t controls = U32(b, kSettingsButtonBarControlsAt);
  EXPECT_EQ(controls, kSetupSettingsFixedSize);
  EXPECT_EQ(U16(b, controls + kControlKindAt), 3);
  EXPECT_EQ(U32(b, controls + kControlRightAt), 90u);
  EXPECT_EQ(TextAt(b, U32(b, kSettingsRequiredFileAt)), "#SysDir#\\need.dll");
  EXPECT_EQ(U32(b, kSettingsInstalledKeyOffsetAt), 0u) << "empty text stored as none";
  EXPECT_EQ(U32(b, kSettingsDownloadLocationAt), 0u);
  // There are 13 page layout offsets of four bytes each; only page 4 has a layout, whose offset
  // lies 16 bytes into the table.
  for (uint32_t p = 0; p < 13; ++p)
    if (p != 4) {
      EXPECT_EQ(U32(b, kSettingsPageLayoutsAt + 4 * p), 0u);
    }
  uint32_t layout = U32(b, kSettingsPageLayoutsAt + 16);
  EXPECT_EQ(U16(b, layout + kPageControlCountAt), 0);
  EXPECT_EQ(U32(b, layout + kPageControlsAt), 0u);
  EXPECT_EQ(U16(b, layout + kBannerControlCountAt), 2);
  // A layout's control offsets count from the start of the layout, not of the record; the banner
  // controls follow the layout directly.
  EXPECT_EQ(U32(b, layout + kBannerControlsAt), kPageLayoutSize) << "relative to the layout";
  EXPECT_EQ(U16(b, layout + kPageLayoutSize + kControlLayoutSize + kControlIdAt), 1047);
  // The record ends with the second banner control, nothing after it.
  EXPECT_EQ(b.size(), layout + kPageLayoutSize + 2 * kControlLayoutSize);
}

// A text set to "" gets an offset to a single zero byte; a text left unset gets offset 0.
TEST(WriterRecords, LanguageRecordKeepsAbsentAndEmptyTextsApart) {
  LanguageRecord r;
  r.productName = "";
  r.folderKeyRoot = 2;
  r.pageSequence = {10, 0, 3, 4, 5, 6};
  r.sections[7] = TextSection{"Caption", "", "x"};
  Bytes b = EncodeLanguageRecord(r);
  EXPECT_EQ(U32(b, kProductNameOffsetAt), kLanguageRecordFixedSize);
  EXPECT_EQ(b[kLanguageRecordFixedSize], 0);
  EXPECT_EQ(U32(b, kLanguageNameOffsetAt), 0u);
  EXPECT_EQ(U32(b, kFolderKeyRootAt), 2u);
  EXPECT_EQ(b[kPageSequenceAt + 5], 6);
  // The six page numbers are followed by the end marker.
  EXPECT_EQ(b[kPageSequenceAt + 6], kPageSequenceEnd);
  // Section offsets take four bytes each, so section 7's lies 28 bytes into the table.
  uint32_t section = U32(b, kLanguageSectionOffsetsAt + 28);
  EXPECT_EQ(U16(b, section), 3);
  EXPECT_EQ(TextAt(b, section + 2), "Caption");
  EXPECT_EQ(TextAt(b, section + 11), "x");
  // A section is a 16-bit text count followed by its texts, each NUL-terminated: "Caption" 8
  // bytes, "" 1 byte, "x" 2 bytes.
  EXPECT_EQ(b.size(), section + 2 + 8 + 1 + 2);
  // A page sequence of 15 entries is rejected.
  r.pageSequence.assign(15, 0);
  EXPECT_THROW(EncodeLanguageRecord(r), std::invalid_argument);
}

TEST(WriterRecords, SmallRecords) {
  EXPECT_EQ(EncodeSinglePage(0xFFFF, 2), (Bytes{0xFF, 0xFF, 2, 0}));
  // A count of sizes (4 bytes) followed by each width and height as 32-bit little-endian values:
  // 800 is 0x320, 600 is 0x258.
  EXPECT_EQ(EncodeScreenSizes({{800, 600}}), (Bytes{1, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0}));
  TitleStyle style;
  style.textColour = 0x00FFFFFF;
  style.font[28] = 'A';
  Bytes title = EncodeTitleStyle(style);
  EXPECT_EQ(title.size(), kTitleStyleSize);
  EXPECT_EQ(U32(title, kTitleTextColourAt), 0x00FFFFFFu);
  EXPECT_EQ(title[kTitleFontAt + 28], 'A');
  // A count and one offset per bitmap from the record's start: 4 + 2 × 4 = 12 for the first, 12 +
  // 40 = 52 for the second.
  Bytes bitmaps = EncodePageBitmaps({Bytes(40, 1), Bytes(44, 2)});
  EXPECT_EQ(U32(bitmaps, 0), 2u);
  EXPECT_EQ(U32(bitmaps, 4), 12u);
  EXPECT_EQ(U32(bitmaps, 8), 52u);
  EXPECT_EQ(bitmaps[52], 2);
  EXPECT_EQ(EncodeText("Hi"), (Bytes{'H', 'i', 0}));
}

}  // namespace
}  // namespace lading::writer
