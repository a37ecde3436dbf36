/*
 * Writes the package's framing and compressed data. SizeField guards every u32 size.
 * CompressStream picks zlib (level 9, the strongest search, or stored) or bzip2. EncodeChunk
 * frames data with id, flags and length, and EncodeCompressedChunk first prefixes the unpacked
 * size and the method byte. Also holds the XOR scramble of entry records and the rotate-and-add
 * file checksum.
 */
#include "writer/chunks.h"

#include <bzlib.h>
#include <zlib.h>

#include <stdexcept>

#include "formats/package_format.h"
#include "writer/strongest_deflate.h"

namespace lading::writer {

uint32_t SizeField(size_t size) {
  // Sizes over 4 GiB throw rather than being truncated into the field.
  if (size > 0xFFFFFFFFu) throw std::length_error("part larger than 4 GiB");
  return static_cast<uint32_t>(size);
}

namespace {

Bytes CompressZlib(const Bytes& plain, int level) {
  // compressBound gives zlib's worst-case output size; out is then cut to the size compress2
  // reports.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(size);
  return out;
}

Bytes CompressBzip2(const Bytes& plain) {
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  unsigned int size = SizeField(plain.size() + plain.size() / 100 + 600);
  Bytes out(size);
  int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                    const_cast<char*>(reinterpret_cast<const char*>(plain.data())),
                                    SizeField(plain.size()), 9, 0, 0);
  if (rc != BZ_OK) throw std::runtime_error("bzip2 compression failed");
  out.resize(size);
  return out;
}

}  // namespace

Bytes CompressStream(const Bytes& plain, Method method, Effort effort) {
  if (method == Method::Bzip2) return CompressBzip2(plain);
  if (effort == Effort::Strongest) return CompressZlibStrongest(plain);
  // Stored effort means level 0, which writes stored blocks; Standard uses level 9.
  return CompressZlib(plain, effort == Effort::Stored ? 0 : 9);
}

Bytes EncodeChunk(uint16_t id, const Bytes& data, uint16_t flags) {
  Bytes out;
  PutU16(out, id);
  PutU16(out, flags);
  PutU32(out, SizeField(data.size()));
  PutBytes(out, data);
  return out;
}

Bytes EncodeCompressedChunk(uint16_t id, const Bytes& plain, Method method, uint16_t flags,
                            Effort effort) {
  Bytes data;
  PutU32(data, SizeField(plain.size()));
  PutU8(data, static_cast<uint8_t>(method));
  PutBytes(data, CompressStream(plain, method, effort));
  // The Compressed flag is ORed in so callers need not pass it.
  return EncodeChunk(id, data, static_cast<uint16_t>(flags | Compressed));
}

void PutPayloadChunk(Bytes& out, const uint8_t* setupPart, size_t size) {
  uint32_t n = SizeField(size);
  PutU16(out, PayloadChunk);
  PutU16(out, 0);
  PutU32(out, n);  // not read by the engine; N here makes the record's extent readable
  PutU32(out, n);
  out.insert(out.end(), setupPart, setupPart + size);
}

Bytes EncodePayloadChunk(const Bytes& setupPart) {
  Bytes out;
  PutPayloadChunk(out, setupPart.data(), setupPart.size());
  return out;
}

Bytes Scramble(const Bytes& data, uint8_t key) {
  Bytes out(data);
  // Key and index are added and wrap at 256 through the cast: byte 300 with key 64 is XORed with
  // 364 mod 256 = 108.
  for (size_t i = 0; i < out.size(); ++i) out[i] ^= static_cast<uint8_t>(i + key);
  return out;
}

uint32_t Checksum(const Bytes& content) {
  uint32_t value = 0;
  // For example, bytes 1 then 2 give 1, then 1 rotated to 2 plus 2, which is 4.
  for (uint8_t b : content) value = ((value << 1) | (value >> 31)) + b;
  return value;
}

}  // namespace lading::writer
