// ApplyDelta on real files: every command form and offset form, plain and compressed blocks
// with short and long length fields, and a table of damaged deltas that each end with their
// outcome and leave no output behind (AddressSanitizer catches any read outside a block).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_test_support.h"
#include "install_test_support.h"
#include "temp_folder.h"
#include "core/outcome.h"
#include "formats/delta_format.h"
#include "install/extraction/delta_apply.h"
#include "platform/file.h"
#include "writer/chunks.h"
#include "writer/delta_encoder.h"

#include <dirent.h>

namespace lading_test {
namespace {

using lading::gState;

// A base whose every 2-byte window is distinct enough to show where a copy came from.
Bytes PatternBase(size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  return b;
}

Bytes Slice(const Bytes& b, size_t from, size_t count) {
  return Bytes(b.begin() + from, b.begin() + from + count);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A plain block with a u16 length field.
Bytes PlainBlock(const Bytes& content) {
  Bytes b = {0, static_cast<uint8_t>(content.size()), static_cast<uint8_t>(content.size() >> 8)};
  return Cat({b, content});
}

// A compressed block: u32 or u16 fields as `flags` ask, the method byte and the stream.
Bytes PackedBlock(const Bytes& content, lading::writer::Method method, uint8_t flags) {
  Bytes stream = lading::writer::CompressStream(content, method);
  stream.insert(stream.begin(), static_cast<uint8_t>(method));
  Bytes b = {static_cast<uint8_t>(flags | lading::DeltaBlockCompressed)};
  auto put = [&b](uint32_t v, bool wide) {
    for (int i = 0; i < (wide ? 4 : 2); ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(content.size()), flags & lading::DeltaBlockLongLength);
  put(static_cast<uint32_t>(stream.size()), flags & lading::DeltaBlockLongPacked);
  return Cat({b, stream});
}

uint32_t Checksum(const Bytes& b) { return lading::writer::Checksum(b); }

class ApplyDeltaTest : public InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    folder_ = MakeTempFolder("delta");
    basePath_ = folder_ + "app.$$A";
    strcpy(gState.workPath, (folder_ + "app.exe").c_str());
    strcpy(gState.packagePath, (folder_ + "setup.exe").c_str());
  }
  void TearDown() override {
    lading::CloseFile(&gState.sourceFile);
    InstallStateFixture::TearDown();
  }

  // Applies `delta` to `base`; the entry announces `result` (or `announced` bytes and
  // checksum when given). The payload file holds the 4-byte size field, then the delta.
  bool Apply(const Bytes& base, const Bytes& delta, const Bytes& result,
             uint32_t from = 0, uint32_t to = 0, int64_t storedSize = -1) {
    WriteWholeFile(basePath_, base);
    Bytes payload = Cat({Bytes(4, 0), delta});
    strcpy(gState.packagePath, (folder_ + "setup.exe").c_str());  // a failed read may move it on
    gState.volumeIndex = 0;
    gState.volumeBase = 0;
    WriteWholeFile(gState.packagePath, payload);
    lading::CloseFile(&gState.sourceFile);
    gState.sourceFile = lading::OpenExistingFile(gState.packagePath, lading::OpenMode::ReadShared);
    gState.volumeSize = static_cast<uint32_t>(delta.size());
    TestEntry shape;
    shape.name = "app.exe";
    shape.kindBits = lading::DeltaEntry;
    shape.size = static_cast<uint32_t>(result.size());
    shape.checksum = Checksum(result);
    UseTable({shape});
    lading::WriteU32(Entry(0) + lading::kEntryPackedSizeAt,
                     static_cast<uint32_t>(storedSize < 0 ? delta.size() : storedSize));
    if (!fromPiece_)
      return lading::ApplyDelta(Entry(0), basePath_.c_str(), &lading::gState.sourceFile, from, to);
    // A downloaded delta: its piece holds the data from its first byte; the payload holds
    // bytes that would fail the delta if they were read instead.
    WriteWholeFile(gState.packagePath, Cat({Bytes(4, 0), Bytes(delta.size(), 0xEE)}));
    WriteWholeFile(folder_ + "1.bin", delta);
    lading::FileHandle piece =
        lading::OpenExistingFile((folder_ + "1.bin").c_str(), lading::OpenMode::ReadShared);
    bool applied = lading::ApplyDelta(Entry(0), basePath_.c_str(), &piece, from, to);
    lading::CloseFile(&piece);
    return applied;
  }

  bool OutputLeft() const {
    for (const char* suffix : {"app.$AA", "app.$AB"})
      if (PathExists(folder_ + suffix)) return true;
    return false;
  }

  std::string folder_, basePath_;
  bool fromPiece_ = false;  // the delta data in a downloaded piece instead of the payload
};

// One row: the command stream, the literals, what the output is made of.
struct FormCase {
  const char* what;
  Bytes commands;
  Bytes literals;
  std::vector<std::pair<size_t, size_t>> copies;  // (start, length) of base slices, in order;
  size_t literalsFirst;                           // literal bytes that come before them
};

TEST_F(ApplyDeltaTest, EveryCommandAndOffsetFormRebuildsTheFile) {
  const Bytes base = PatternBase(70000);
  const Bytes lit = {'x', 'y', 'z'};
  const FormCase cases[] = {
      {"copy 6 from the start (0x05, offset 0x80)", {0x05, 0x80}, {}, {{0, 6}}, 0},
      {"shortest copy 0x01", {0x01, 0x80}, {}, {{0, 2}}, 0},
      {"longest short copy 0x7f", {0x7f, 0x80}, {}, {{0, 128}}, 0},
      {"long copy 0x00 with u16 0", {0x00, 0x00, 0x00, 0x80}, {}, {{0, 129}}, 0},
      {"long copy 0x00 with u16 0xffff", {0x00, 0xff, 0xff, 0x80}, {}, {{0, 65664}}, 0},
      {"long copy 0x00 little-endian u16", {0x00, 0x02, 0x01, 0x80}, {}, {{0, 258 + 129}}, 0},
      {"insert 1 (0x80)", {0x80}, {'x'}, {}, 1},
      {"insert 32 (0x9f)", {0x9f}, Bytes(32, 'q'), {}, 32},
      {"insert 1 and copy 2 (0xa0)", {0xa0, 0x80}, {'x'}, {{0, 2}}, 1},
      {"insert 3 and copy 33 (0xff)", {0xff, 0x80}, lit, {{0, 33}}, 3},
      {"insert 2 and copy 5 (0xc3)", {0xc3, 0x80}, {'x', 'y'}, {{0, 5}}, 2},
      {"one-byte offset 31 (0x9f)", {0x03, 0x9f}, {}, {{31, 4}}, 0},
      {"two-byte offset 0x00 0x00 is +32", {0x03, 0x00, 0x00}, {}, {{32, 4}}, 0},
      {"two-byte offset 0x3f 0xff is +16415", {0x03, 0x3f, 0xff}, {}, {{16415, 4}}, 0},
      {"three-byte offset 0xc0 0x00 0x00 is +16416", {0x03, 0xc0, 0x00, 0x00}, {}, {{16416, 4}}, 0},
      {"three-byte offset 0xc0 0x80 0x00 is +49184", {0x03, 0xc0, 0x80, 0x00}, {}, {{49184, 4}}, 0},
      {"escape 0xd0 0x00 0x00, big-endian 0x00000010",
       {0x03, 0xd0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}, {}, {{16432, 4}}, 0},
  };
  for (const FormCase& c : cases) {
    Bytes expected = Slice(c.literals, 0, c.literalsFirst);
    for (auto& copy : c.copies) expected = Cat({expected, Slice(base, copy.first, copy.second)});
    Bytes delta = Cat({PlainBlock(c.commands), PlainBlock(c.literals)});
    EXPECT_TRUE(Apply(base, delta, expected)) << c.what << " outcome " << gState.outcomeCode;
    EXPECT_EQ(ReadWholeFile(basePath_), expected) << c.what;
    EXPECT_FALSE(OutputLeft()) << c.what;
  }
}

// Negative offsets move back from where the previous copy ended; each row copies 4 bytes
// at 40000 first (basePosition 40004), then 4 bytes at 40004 + offset.
TEST_F(ApplyDeltaTest, NegativeOffsetsCountFromTheEndOfThePreviousCopy) {
  const Bytes base = PatternBase(70000);
  struct Case { const char* what; Bytes offset; int64_t value; };
  const Case cases[] = {
      {"0xbf is -1", {0xbf}, -1},
      {"0xa0 is -32", {0xa0}, -32},
      {"0x7f 0xff is -33", {0x7f, 0xff}, -33},
      {"0x40 0x00 is -16416", {0x40, 0x00}, -16416},
      {"0xff 0xff 0xff is -16417", {0xff, 0xff, 0xff}, -16417},
      {"escape with big-endian -4 is -16420", {0xd0, 0x00, 0x00, 0xff, 0xff, 0xff, 0xfc}, -16420},
  };
  // Start: escape 40000 - 16416 = 23584 = 0x00005c20.
  const Bytes first = {0x03, 0xd0, 0x00, 0x00, 0x00, 0x00, 0x5c, 0x20};
  for (const Case& c : cases) {
    Bytes commands = Cat({first, Bytes{0x03}, c.offset});
    Bytes expected = Cat({Slice(base, 40000, 4), Slice(base, static_cast<size_t>(40004 + c.value), 4)});
    EXPECT_TRUE(Apply(base, Cat({PlainBlock(commands), Bytes{0, 0, 0}}), expected)) << c.what;
    EXPECT_EQ(ReadWholeFile(basePath_), expected) << c.what;
  }
}

TEST_F(ApplyDeltaTest, CompressedAndPlainBlocksWithShortAndLongFields) {
  using lading::writer::Method;
  const Bytes base = PatternBase(5000);
  Bytes commands = {0x9f};                         // 32 literals
  for (int i = 0; i < 300; ++i) commands.insert(commands.end(), {0x0f, 0x80});  // 16 each
  Bytes literals(32, 'L');
  Bytes expected = literals;
  for (int i = 0; i < 300; ++i) expected = Cat({expected, Slice(base, i * 16, 16)});
  struct Case { const char* what; Bytes commandBlock, literalBlock; };
  Bytes wideLengths = {lading::DeltaBlockLongLength, 32, 0, 0, 0};
  const Case cases[] = {
      {"plain u16", PlainBlock(commands), PlainBlock(literals)},
      {"plain u32", Cat({Bytes{lading::DeltaBlockLongLength, 0x59, 0x02, 0, 0}, commands}),
       Cat({wideLengths, literals})},
      {"zlib u16/u16", PackedBlock(commands, Method::Zlib, 0), PackedBlock(literals, Method::Zlib, 0)},
      {"bzip2 u32/u32",
       PackedBlock(commands, Method::Bzip2, lading::DeltaBlockLongLength | lading::DeltaBlockLongPacked),
       PackedBlock(literals, Method::Bzip2, lading::DeltaBlockLongPacked)},
  };
  for (bool fromPiece : {false, true}) {
    fromPiece_ = fromPiece;
    for (const Case& c : cases) {
      SCOPED_TRACE(fromPiece ? "from a downloaded piece" : "from the payload");
      EXPECT_TRUE(Apply(base, Cat({c.commandBlock, c.literalBlock}), expected, 10, 20)) << c.what;
      EXPECT_EQ(ReadWholeFile(basePath_), expected) << c.what;
      EXPECT_EQ(gState.progressPercent, 20u) << c.what;
      EXPECT_FALSE(OutputLeft()) << c.what;
    }
  }
}

// An output of exactly 32768 bytes is written in one block; the final flush writes nothing.
TEST_F(ApplyDeltaTest, AnOutputOfExactlyOneBlock) {
  const Bytes base = PatternBase(40000);
  Bytes commands = {0x00, 0x7f, 0x7f};  // 0x7f7f + 129 = 32768
  commands.push_back(0x80);
  EXPECT_TRUE(Apply(base, Cat({PlainBlock(commands), Bytes{0, 0, 0}}), Slice(base, 0, 32768)));
  EXPECT_EQ(ReadWholeFile(basePath_), Slice(base, 0, 32768));
}

TEST_F(ApplyDeltaTest, AWrongChecksumAsksAndIsAcceptedOnlyWithOptionR) {
  const Bytes base = PatternBase(100);
  Bytes delta = Cat({PlainBlock({0x05, 0x80}), Bytes{0, 0, 0}});
  Bytes wrong = Slice(base, 1, 6);
  EXPECT_FALSE(Apply(base, delta, wrong));
  EXPECT_EQ(gState.outcomeCode, lading::kOutcomeChecksumError);
  EXPECT_FALSE(OutputLeft());
  EXPECT_EQ(ReadWholeFile(basePath_), base);  // the base is left for the loop to delete
  gState.outcomeCode = 0;
  gState.ignoreDataErrors = true;
  EXPECT_TRUE(Apply(base, delta, wrong));
  EXPECT_EQ(ReadWholeFile(basePath_), Slice(base, 0, 6));
}

struct DamageCase {
  const char* what;
  Bytes delta;
  int outcome;
  int64_t storedSize;  // -1: the delta's own size
};

TEST_F(ApplyDeltaTest, DamagedDeltasEndWithTheirOutcomeAndLeaveNoOutput) {
  const Bytes base = PatternBase(1000);
  const Bytes none = {0, 0, 0};
  const Bytes sixLiterals = PlainBlock({'a', 'b', 'c', 'd', 'e', 'f'});
  Bytes damagedStream = PackedBlock(Bytes(20, 0x05), lading::writer::Method::Zlib, 0);
  damagedStream[6] ^= 0xff;  // the zlib header
  Bytes shortStream = PackedBlock(Bytes(20, 0x05), lading::writer::Method::Zlib, 0);
  shortStream[1] = 21;  // announces one byte more than the stream holds
  Bytes zeroPacked = PackedBlock(Bytes(4, 0x05), lading::writer::Method::Zlib, 0);
  zeroPacked[3] = zeroPacked[4] = 0;
  const DamageCase cases[] = {
      {"command block ends inside a command", Cat({PlainBlock({0x05}), none}), 31, -1},
      {"two-byte offset cut", Cat({PlainBlock({0x05, 0x10}), none}), 31, -1},
      {"three-byte offset cut", Cat({PlainBlock({0x05, 0xc0, 0x00}), none}), 31, -1},
      {"escape cut", Cat({PlainBlock({0x05, 0xd0, 0x00, 0x00, 0x00, 0x00}), none}), 31, -1},
      {"long copy length cut", Cat({PlainBlock({0x00, 0x01}), none}), 31, -1},
      {"copy before the base's start", Cat({PlainBlock({0x05, 0xbf}), none}), 18, -1},
      {"copy past the base's end", Cat({PlainBlock({0x05, 0xc0, 0x00, 0x00}), none}), 18, -1},
      {"copy ending one byte past the base",
       Cat({PlainBlock({0x7f, 0x03, 0x49}), none}), 18, -1},
      {"insert without literals", Cat({PlainBlock({0x80}), none}), 19, -1},
      {"insert past the literals", Cat({PlainBlock({0x86}), sixLiterals}), 31, -1},
      {"command block longer than the stored data", PlainBlock({0x05, 0x80}), 31, 4},
      {"literal block missing", PlainBlock({0x05, 0x80}), 31, -1},
      {"unknown block flag", Cat({Bytes{0x08, 1, 0, 0x05}, none}), 31, -1},
      {"packed length 0", Cat({zeroPacked, none}), 31, -1},
      {"damaged compressed stream", Cat({damagedStream, none}), 31, -1},
      {"stream shorter than its length", Cat({shortStream, none}), 31, -1},
      {"block longer than the output can need", Cat({Bytes{0x02, 0xff, 0xff, 0xff, 0x7f}, none}), 31, -1},
      {"stored data longer than the payload", PlainBlock({0x05, 0x80}), 18, 1000},
      {"output longer than the entry", Cat({PlainBlock({0x05, 0x80, 0x05, 0x80}), none}), 31, -1},
  };
  for (const DamageCase& c : cases) {
    gState.outcomeCode = 0;
    gState.ignoreDataErrors = true;  // a damaged delta fails before any question
    Bytes announced = Slice(base, 0, 6);
    EXPECT_FALSE(Apply(base, c.delta, announced, 0, 0, c.storedSize)) << c.what;
    EXPECT_EQ(gState.outcomeCode, c.outcome) << c.what;
    EXPECT_FALSE(OutputLeft()) << c.what;
    EXPECT_TRUE(PathExists(basePath_)) << c.what;
  }
}

// lading's encoder against the engine's ApplyDelta on real version-to-version binaries: the
// pairs that scripts/delta-pairs leaves in build/delta-pairs (NAME.old, NAME.new).
TEST_F(ApplyDeltaTest, LadingDeltasOfRealVersionPairsRebuildTheNewVersion) {
  std::string folder = LADING_TEST_DATA;  // the source tree's tests/unit/data
  folder = folder.substr(0, folder.rfind("/tests/unit/data")) + "/build/delta-pairs/";
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".new") == 0) names.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
  }
  if (names.empty()) GTEST_SKIP() << "no pairs in " << folder << " (scripts/delta-pairs makes them)";
  for (const std::string& name : names) {
    Bytes older = ReadWholeFile(folder + name + ".old"), newer = ReadWholeFile(folder + name + ".new");
    // The sanitizer build encodes a few hundred KB a second; bench-delta takes the big pairs.
    if (newer.size() > (1u << 20)) continue;
    Bytes delta = lading::writer::EncodeDelta(older, newer, lading::writer::Effort::Standard);
    EXPECT_LT(delta.size(), newer.size() / 2) << name;
    EXPECT_TRUE(Apply(older, delta, newer)) << name << " outcome " << gState.outcomeCode;
    EXPECT_TRUE(ReadWholeFile(basePath_) == newer) << name;
  }
}

// Edits of every size at every kind of place: the encoder's output rebuilds the target.
TEST_F(ApplyDeltaTest, LadingDeltasOfEditedFilesRebuildThem) {
  const Bytes base = PatternBase(200000);
  struct Case { const char* what; Bytes target; };
  Bytes moved = Cat({Slice(base, 150000, 50000), Slice(base, 0, 150000)});
  Bytes inserted = Cat({Slice(base, 0, 1000), Bytes(100000, 'n'), Slice(base, 1000, 199000)});
  Bytes patched = base;
  for (size_t i = 7; i < patched.size(); i += 997) patched[i] ^= 0x5a;
  const Case cases[] = {
      {"identical", base},
      {"empty", {}},
      {"unrelated", Bytes(5000, 'u')},
      {"blocks moved", moved},
      {"long insert", inserted},
      {"byte patches", patched},
      {"prefix only", Slice(base, 0, 3)},
  };
  for (const Case& c : cases) {
    Bytes delta = lading::writer::EncodeDelta(base, c.target, lading::writer::Effort::Standard);
    EXPECT_TRUE(Apply(base, delta, c.target)) << c.what << " outcome " << gState.outcomeCode;
    EXPECT_TRUE(ReadWholeFile(basePath_) == c.target) << c.what;
  }
}

TEST_F(ApplyDeltaTest, AMissingBaseIsOutcome16) {
  WriteWholeFile(gState.packagePath, Bytes(8, 0));
  TestEntry shape;
  shape.kindBits = lading::DeltaEntry;
  UseTable({shape});
  EXPECT_FALSE(lading::ApplyDelta(Entry(0), (folder_ + "absent.$$A").c_str(),
                                  &lading::gState.sourceFile, 0, 0));
  EXPECT_EQ(gState.outcomeCode, lading::kOutcomeCannotOpen);
  EXPECT_EQ(std::string(gState.currentFilePath), folder_ + "absent.$$A");
}

}  // namespace
}  // namespace lading_test
