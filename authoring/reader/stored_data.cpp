/*
 * Unpacks a file's stored data, which is a one-byte method followed by a zlib or bzip2 stream, in
 * blocks of up to 1 MiB through a Decoder. Each block of output goes to a sink and is folded into
 * a rotating checksum. The bytes come from a StoredReader, a function that reads `n` bytes at an
 * offset: from the payload through PayloadReader, or from a download piece file. UnpackFrom
 * insists on exactly the expected output size, so callers only compare the returned checksum.
 */
#include "reader/stored_data.h"

#include <bzlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "formats/package_format.h"
#include "writer/setup_file.h"

namespace lading::reader {
namespace {

// 1 MiB: the most read from the source per refill, and the size of the output window given to each
// step.
constexpr uint32_t kBlock = 1u << 20;

// One decompressor behind one interface: input and output windows, one step at a time.
class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual void SetInput(const uint8_t* data, uint32_t size) = 0;
  virtual uint32_t InputLeft() const = 0;
  virtual void SetOutput(uint8_t* data, uint32_t size) = 0;
  virtual uint32_t OutputLeft() const = 0;
  // True at the end of the stream; throws on damaged data.
  virtual bool Step() = 0;
};

class ZlibDecoder : public Decoder {
 public:
  ZlibDecoder() {
    if (inflateInit(&z_) != Z_OK) throw ReadError("zlib cannot start");
  }
  ~ZlibDecoder() override { inflateEnd(&z_); }
  void SetInput(const uint8_t* data, uint32_t size) override {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = size;
  }
  uint32_t InputLeft() const override { return z_.avail_in; }
  void SetOutput(uint8_t* data, uint32_t size) override {
    z_.next_out = data;
    z_.avail_out = size;
  }
  uint32_t OutputLeft() const override { return z_.avail_out; }
  bool Step() override {
    // Z_BUF_ERROR only means no progress was possible with the windows given; UnpackFrom's
    // progress check decides whether that is fatal.
    int rc = inflate(&z_, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) return true;
    if (rc == Z_OK || rc == Z_BUF_ERROR) return false;
    throw ReadError(std::string("zlib data damaged (") + (z_.msg ? z_.msg : zError(rc)) + ")");
  }

 private:
  z_stream z_ = {};
};

class Bzip2Decoder : public Decoder {
 public:
  Bzip2Decoder() {
    if (BZ2_bzDecompressInit(&b_, 0, 0) != BZ_OK) throw ReadError("bzip2 cannot start");
  }
  ~Bzip2Decoder() override { BZ2_bzDecompressEnd(&b_); }
  void SetInput(const uint8_t* data, uint32_t size) override {
    b_.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
    b_.avail_in = size;
  }
  uint32_t InputLeft() const override { return b_.avail_in; }
  void SetOutput(uint8_t* data, uint32_t size) override {
    b_.next_out = reinterpret_cast<char*>(data);
    b_.avail_out = size;
  }
  uint32_t OutputLeft() const override { return b_.avail_out; }
  bool Step() override {
    int rc = BZ2_bzDecompress(&b_);
    if (rc == BZ_STREAM_END) return true;
    // Any other code, including a negative error, is damage.
    if (rc == BZ_OK) return false;
    throw ReadError("bzip2 data damaged (code " + std::to_string(rc) + ")");
  }

 private:
  bz_stream b_ = {};
};

std::unique_ptr<Decoder> DecoderFor(uint8_t method) {
  if (method == ZlibMethod) return std::make_unique<ZlibDecoder>();
  if (method == Bzip2Method) return std::make_unique<Bzip2Decoder>();
  throw ReadError("unknown compression method " + std::to_string(method));
}

}  // namespace

// Each byte rotates the checksum left by one bit and then adds the byte, so it can be continued
// across blocks. Starting from 0, the bytes 1 then 2 give (1 rotated to 2) + 2 = 4.
uint32_t ContinueChecksum(uint32_t checksum, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) checksum = ((checksum << 1) | (checksum >> 31)) + data[i];
  return checksum;
}

uint32_t UnpackStored(PayloadReader& payload, uint64_t offset, uint32_t packedSize,
                      uint32_t expectedSize, const UnpackedSink& sink) {
  return UnpackFrom([&payload](uint64_t at, uint32_t n) { return payload.Read(at, n); }, offset,
                    packedSize, expectedSize, sink);
}

// The piece's name comes from the entry's dataOffset, and the piece must be exactly packedSize
// bytes. The returned reader shares the open stream, so it stays usable after this returns;
// clear() resets an earlier failure before each seek.
StoredReader PieceReader(const std::string& piecesFolder, uint32_t dataOffset, uint32_t packedSize) {
  std::string name = writer::PieceFileName(dataOffset);
  std::filesystem::path path = std::filesystem::u8path(piecesFolder) / name;
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary | std::ios::ate);
  if (!*in) throw ReadError("the download piece " + name + " is missing");
  uint64_t size = static_cast<uint64_t>(in->tellg());
  if (size != packedSize)
    throw ReadError("the download piece " + name + " has " + std::to_string(size) + " bytes, the file stores " +
                    std::to_string(packedSize));
  return [in, name](uint64_t at, uint32_t n) {
    Bytes bytes(n);
    in->clear();
    in->seekg(static_cast<std::streamoff>(at));
    in->read(reinterpret_cast<char*>(bytes.data()), n);
    if (!*in) throw ReadError("cannot read the download piece " + name);
    return bytes;
  };
}

uint32_t UnpackPiece(const std::string& piecesFolder, uint32_t dataOffset, uint32_t packedSize,
                     uint32_t expectedSize, const UnpackedSink& sink) {
  return UnpackFrom(PieceReader(piecesFolder, dataOffset, packedSize), 0, packedSize, expectedSize, sink);
}

uint32_t UnpackFrom(const StoredReader& read, uint64_t offset, uint32_t packedSize,
                    uint32_t expectedSize, const UnpackedSink& sink) {
  // A stream needs at least its method byte.
  if (packedSize == 0) throw ReadError("no stored data");
  // The first byte names the method. A packedSize of 1 means an empty file with no stream, which
  // must then have an expected size of 0.
  uint8_t method = read(offset, 1)[0];
  uint32_t left = packedSize - 1;
  if (left == 0) {
    if (expectedSize != 0)
      throw ReadError("stored data is empty but the file has " + std::to_string(expectedSize) + " bytes");
    return 0;
  }
  std::unique_ptr<Decoder> decoder = DecoderFor(method);
  Bytes input;
  // One output window is reused for every step; the sink must copy what it needs before the next
  // step.
  Bytes output(kBlock);
  uint64_t at = offset + 1;
  uint64_t produced = 0;
  uint32_t checksum = 0;
  // Each turn refills the input window if it is empty, runs one step into a fresh output window,
  // then checks and passes on what was made.
  for (bool ended = false; !ended;) {
    // With its input used up a decoder may still hold output (a match it had no room for), so
    // the end of the input is only an error once the decoder cannot go on without more.
    if (decoder->InputLeft() == 0 && left > 0) {
      uint32_t n = left < kBlock ? left : kBlock;
      input = read(at, n);
      at += n;
      left -= n;
      decoder->SetInput(input.data(), n);
    }
    decoder->SetOutput(output.data(), kBlock);
    uint32_t inBefore = decoder->InputLeft();
    ended = decoder->Step();
    uint32_t made = kBlock - decoder->OutputLeft();
    // A step that neither ends, makes output nor takes input can never go on. With all packed
    // bytes consumed, the stream was cut short; otherwise it is stuck.
    if (!ended && made == 0 && decoder->InputLeft() == inBefore)
      throw ReadError(left == 0 && inBefore == 0 ? "the stored data ends inside its stream"
                                                 : "the stored data's stream makes no progress");
    produced += made;
    // Checked after every step, so damaged data cannot grow the output without bound. produced is
    // 64-bit, so adding `made` cannot wrap.
    if (produced > expectedSize)
      throw ReadError("stored data unpacks to more than the file's " + std::to_string(expectedSize) + " bytes");
    checksum = ContinueChecksum(checksum, output.data(), made);
    if (made) sink(output.data(), made);
  }
  // A stream that ends short of the expected size is refused as well.
  if (produced != expectedSize)
    throw ReadError("stored data unpacks to " + std::to_string(produced) + " bytes, the file has " +
                    std::to_string(expectedSize));
  return checksum;
}

}  // namespace lading::reader
