// Decompression of stored data into files and into memory, and the outcome of its failures.
#include <bzlib.h>
#include <zlib.h>

#include "package/decompress.h"
#include "package_test_support.h"
#include "writer/strongest_deflate.h"

namespace lading_test {
namespace {

using lading::gState;

// Compressible but not trivial: long enough to cross several input and output blocks.
Bytes Content(size_t n) {
  Bytes b(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>((i % 97 < 60) ? 'a' + (i % 26) : (x >> 24));
  }
  return b;
}

class DecompressTest : public PackageTest {
 protected:
  // Writes `stored` (method byte and stream) to an input file and opens it.
  lading::FileHandle Input(const Bytes& stored) {
    std::string path = folder_ + "input.bin";
    WriteWholeFile(path, stored);
    input_ = lading::OpenExistingFile(path.c_str(), lading::OpenMode::ReadShared);
    EXPECT_TRUE(lading::IsValidFile(input_));
    return input_;
  }

  // Runs ExtractStream over `stored` with the given stored size; the output is in `output_`.
  int32_t Extract(const Bytes& stored, uint32_t storedSize) {
    Input(stored);
    std::string path = folder_ + "output.bin";
    lading::FileHandle out = lading::CreateFileForWrite(path.c_str());
    int32_t result = lading::ExtractStream(out, &input_, storedSize, &written_, &checksum_);
    lading::CloseFile(&out);
    lading::CloseFile(&input_);
    output_ = ReadWholeFile(path);
    return result;
  }

  int32_t Inflate(const Bytes& stored, uint32_t capacity, Bytes* out, uint32_t* produced) {
    Input(stored);
    out->assign(capacity, 0xEE);
    int32_t result = lading::InflateToMemory(out->data(), &input_, capacity,
                                             static_cast<uint32_t>(stored.size()), produced);
    lading::CloseFile(&input_);
    return result;
  }

  lading::FileHandle input_ = lading::InvalidFile();
  uint32_t written_ = 0, checksum_ = 0;
  Bytes output_;
};

TEST_F(DecompressTest, ExtractsBothMethodsWithCountAndChecksum) {
  for (Method method : {Method::Zlib, Method::Bzip2}) {
    Bytes content = Content(100000);
    StoredFile stored = StoreFile(content, method);
    gState.dataErrorCode = 0x1234;
    EXPECT_EQ(Extract(stored.data, static_cast<uint32_t>(stored.data.size())), lading::StreamOk);
    EXPECT_EQ(output_, content);
    EXPECT_EQ(written_, content.size());
    EXPECT_EQ(checksum_, stored.checksum);
    // zlib clears the detail of an earlier failure; bzip2 leaves it alone.
    EXPECT_EQ(gState.dataErrorCode, method == Method::Zlib ? 0u : 0x1234u);
  }
}

// Streams of the strongest zlib encoder, read by the engine's unchanged inflate into a file
// and into memory: sizes around the engine's 8 KB input and 32 KB output blocks, content that
// defeats the encoder (it falls back to stored blocks) and content that is all long matches.
TEST_F(DecompressTest, ExtractsStrongestZlibStreams) {
  Bytes noise(70000);
  uint32_t x = 99;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* what;
    Bytes content;
  };
  const Case cases[] = {
      {"one byte", Bytes{'x'}},
      {"mixed, one output block", Content(lading::kStreamOutputBlock)},
      {"mixed, past one output block", Content(lading::kStreamOutputBlock + 1)},
      {"mixed, many blocks", Content(300000)},
      {"incompressible", noise},
      {"one repeated byte", Bytes(200000, 'z')},
  };
  for (const Case& c : cases) {
    StoredFile stored = StoreFile(c.content, Method::Zlib, Effort::Strongest);
    ASSERT_EQ(stored.data[0], static_cast<uint8_t>(Method::Zlib)) << c.what;
    EXPECT_EQ(Extract(stored.data, static_cast<uint32_t>(stored.data.size())), lading::StreamOk)
        << c.what;
    EXPECT_EQ(output_, c.content) << c.what;
    EXPECT_EQ(written_, c.content.size()) << c.what;
    EXPECT_EQ(checksum_, stored.checksum) << c.what;
    Bytes memory;
    uint32_t produced = 0;
    EXPECT_EQ(Inflate(stored.data, stored.size, &memory, &produced), lading::StreamOk) << c.what;
    EXPECT_EQ(memory, c.content) << c.what;
  }
}

// Each of the two encoders behind the strongest stream, read by the engine's inflate: text of
// repeated words (zopfli's parse wins there), mixed content across many blocks, and empty
// content, whose stream (a block holding only its end code) the engine inflates to nothing.
TEST_F(DecompressTest, ExtractsTheStreamsOfBothStrongestEncoders) {
  static const char* const kWords[] = {"install", "folder ", "setup", "window", "file ", "the "};
  std::string words;
  for (uint32_t x = 3; words.size() < 50000;) words += kWords[((x = x * 1103515245u + 12345u) >> 16) % 6];
  struct Case {
    const char* what;
    Bytes content;
  };
  const Case cases[] = {
      {"repeated words", Bytes(words.begin(), words.end())},
      {"mixed, many blocks", Content(300000)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    for (Bytes (*encoder)(const Bytes&) : {CompressZlibZopfli, CompressZlibLibdeflate}) {
      Bytes stored{static_cast<uint8_t>(Method::Zlib)};
      PutBytes(stored, encoder(c.content));
      EXPECT_EQ(Extract(stored, static_cast<uint32_t>(stored.size())), lading::StreamOk) << c.what;
      EXPECT_EQ(output_, c.content) << c.what;
      EXPECT_EQ(written_, c.content.size()) << c.what;
      EXPECT_EQ(checksum_, Checksum(c.content)) << c.what;
    }
  }
}

TEST_F(DecompressTest, StoredSizeZeroReadsToTheEndOfTheInput) {
  Bytes content = Content(20000);
  StoredFile stored = StoreFile(content, Method::Zlib);
  EXPECT_EQ(Extract(stored.data, 0), lading::StreamOk);
  EXPECT_EQ(output_, content);
}

TEST_F(DecompressTest, MethodByteAloneGivesAnEmptyFile) {
  for (uint8_t method : {1, 2, 0, 3}) {
    EXPECT_EQ(Extract(Bytes{method, 0x55, 0x66}, 1), lading::StreamOk) << int(method);
    EXPECT_TRUE(output_.empty());
    EXPECT_EQ(written_, 0u);
    EXPECT_EQ(checksum_, 0u);
  }
}

TEST_F(DecompressTest, FailuresGiveTheirResultAndDetail) {
  Bytes zlib = StoreFile(Content(5000), Method::Zlib).data;
  Bytes bzip2 = StoreFile(Content(5000), Method::Bzip2).data;
  Bytes badAdler = zlib;
  badAdler.back() ^= 0xFF;
  Bytes badBlockType = {1, 0x78, 0x01, 0x07, 0x00};  // final block of the reserved type 3
  Bytes badBzip2 = bzip2;
  badBzip2[20] ^= 0x55;
  struct Case {
    const char* what;
    Bytes stored;
    uint32_t storedSize;  // 0xFFFFFFFF: the whole of `stored`
    int32_t result;
    uint32_t detail;  // 0: dataErrorCode not checked beyond its stage
    uint32_t stage;
  };
  const Case cases[] = {
      {"method 0", {0, 1, 2, 3}, 0xFFFFFFFF, lading::StreamDataError, 0, 0},
      {"method 3", {3, 1, 2, 3}, 0xFFFFFFFF, lading::StreamDataError, 0, 0},
      {"empty input", {}, 5, lading::StreamDataError, 0, 0},
      {"damaged zlib check value", badAdler, 0xFFFFFFFF, lading::StreamDataError, 0x11FD, 0},
      {"zlib reserved block type", badBlockType, 0xFFFFFFFF, lading::StreamDataError, 0x11FD, 0},
      {"truncated zlib", Bytes(zlib.begin(), zlib.begin() + zlib.size() / 2), 0xFFFFFFFF,
       lading::StreamDataError, 0x11FB, 0},
      {"truncated bzip2", Bytes(bzip2.begin(), bzip2.begin() + bzip2.size() / 2), 0xFFFFFFFF,
       lading::StreamDataError, 0x21F9, 0},
      {"damaged bzip2", badBzip2, 0xFFFFFFFF, lading::StreamDataError, 0, 0x2100},
      {"stored size beyond the input", zlib, static_cast<uint32_t>(zlib.size() + 100),
       lading::StreamReadError, 0, 0},
  };
  for (const Case& c : cases) {
    gState.dataErrorCode = 0;
    uint32_t size =
        c.storedSize == 0xFFFFFFFF ? static_cast<uint32_t>(c.stored.size()) : c.storedSize;
    EXPECT_EQ(Extract(c.stored, size), c.result) << c.what;
    if (c.detail) {
      EXPECT_EQ(gState.dataErrorCode, c.detail) << c.what;
    }
    if (c.stage) {
      EXPECT_EQ(gState.dataErrorCode & 0xFF00, c.stage) << c.what;
    }
  }
}

TEST_F(DecompressTest, OutputThatCannotBeWrittenGivesResult4) {
  StoredFile stored = StoreFile(Content(5000), Method::Bzip2);
  Input(stored.data);
  std::string path = folder_ + "readonly.bin";
  WriteWholeFile(path, Bytes{});
  lading::FileHandle out = lading::OpenExistingFile(path.c_str(), lading::OpenMode::ReadShared);
  EXPECT_EQ(lading::ExtractStream(out, &input_, static_cast<uint32_t>(stored.data.size()), nullptr,
                                  nullptr),
            lading::StreamWriteError);
  lading::CloseFile(&out);
  lading::CloseFile(&input_);
}

TEST_F(DecompressTest, IntoMemoryFillsExactlyTheCapacity) {
  for (Method method : {Method::Zlib, Method::Bzip2}) {
    Bytes content = Content(40000);
    Bytes stored = StoreFile(content, method).data;
    Bytes out;
    uint32_t produced = 0;
    EXPECT_EQ(Inflate(stored, 40000, &out, &produced), lading::StreamOk);
    EXPECT_EQ(out, content);
    EXPECT_EQ(produced, 40000u);
    // A larger destination is allowed; the caller compares what was produced.
    EXPECT_EQ(Inflate(stored, 40001, &out, &produced), lading::StreamOk);
    EXPECT_EQ(produced, 40000u);
    // One byte more than the destination holds is a data error.
    gState.dataErrorCode = 0;
    EXPECT_EQ(Inflate(stored, 39999, &out, &produced), lading::StreamDataError);
    EXPECT_EQ(gState.dataErrorCode, method == Method::Zlib ? 0x31FBu : 0x41F8u);
    EXPECT_EQ(out[39998], content[39998]);
    EXPECT_EQ(Inflate(stored, 0, &out, &produced), lading::StreamDataError);
  }
}

TEST(StreamErrorOutcome, NamesTheInputOrTheOutput) {
  lading::ResetInstallState(&gState);
  char path[lading::kPathCapacity];
  gState.currentFilePath = path;
  struct Case {
    int32_t result;
    const char* input;
    const char* output;
    int32_t outcome;
    const char* named;
  };
  const Case cases[] = {
      {1, "in.dat", "out.dat", 31, "in.dat"}, {2, "in.dat", "out.dat", 12, "in.dat"},
      {3, "in.dat", "out.dat", 18, "in.dat"}, {4, "in.dat", "out.dat", 19, "out.dat"},
      {9, "in.dat", "out.dat", 31, "in.dat"}, {3, nullptr, "out.dat", 18, ""},
      {4, "in.dat", nullptr, 19, ""},
  };
  for (const Case& c : cases) {
    lading::CopyText(path, "stale", sizeof path);
    EXPECT_EQ(lading::StreamErrorOutcome(c.result, c.input, c.output), c.outcome) << c.result;
    EXPECT_STREQ(path, c.named);
  }
  lading::ResetInstallState(&gState);
}

}  // namespace
}  // namespace lading_test
