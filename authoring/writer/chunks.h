// PackageChunk framing, compression of record data and stored file data, and the scrambling
// of the per-language entry records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "writer/bytes.h"

namespace lading::writer {

enum class Method : uint8_t { Zlib = 1, Bzip2 = 2 };

// How hard the zlib encoder works. Either way the stream is one the same inflate reads: the
// choice is between zlib's level 9, the slower, smaller search of strongest_deflate.h, and
// level 0 (stored blocks: the bytes as they are, 5 bytes of framing per 64 KB, for data that
// does not compress). bzip2 has one strength (900k blocks) and ignores it.
enum class Effort : uint8_t { Standard, Strongest, Stored };

// The compressed stream alone: zlib with its header and Adler-32 trailer, or bzip2 with 900k
// blocks. Deterministic for equal input.
Bytes CompressStream(const Bytes& plain, Method method, Effort effort = Effort::Standard);

// One record: 8-byte header (id, flags, length) and the data as given.
Bytes EncodeChunk(uint16_t id, const Bytes& data, uint16_t flags = 0);
// One record whose data is the compressed form: u32 unpacked size, method byte, stream; the
// Compressed flag is added to `flags`.
Bytes EncodeCompressedChunk(uint16_t id, const Bytes& plain, Method method, uint16_t flags = 0,
                            Effort effort = Effort::Standard);
// The payload record: header (length field N), u32 N, then the N bytes held by the setup file.
Bytes EncodePayloadChunk(const Bytes& setupPart);
// The same appended to `out`, from `size` bytes at `setupPart`, without a copy in between.
void PutPayloadChunk(Bytes& out, const uint8_t* setupPart, size_t size);

// Data of a per-language entry record as stored: byte i XOR ((i + key) mod 256), with key
// 64 (INI), 65 (registry) or 66 (file edits). Applying it twice gives the original back.
Bytes Scramble(const Bytes& data, uint8_t key);

// The checksum of a file's content: rotate left by one and add each byte.
uint32_t Checksum(const Bytes& content);

}  // namespace lading::writer
