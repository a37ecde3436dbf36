// A file's stored data (the method byte, then a zlib or bzip2 stream) unpacked block by block
// from the payload: nothing is held whole, so a setup program of any size is verified or
// extracted in little memory, and a damaged size field never makes the reader allocate what
// it announces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "reader/setup_reader.h"

namespace lading::reader {

// Receives the unpacked bytes in order.
using UnpackedSink = std::function<void(const uint8_t* data, size_t size)>;

// Unpacks the `packedSize` bytes at payload `offset` (method byte included) and hands the
// bytes to `sink`. Throws ReadError when the data cannot be read, the stream is damaged, or it
// unpacks to more or fewer than `expectedSize` bytes. Returns the checksum of the unpacked
// bytes (the engine's rule: rotate left by one, add the byte).
uint32_t UnpackStored(PayloadReader& payload, uint64_t offset, uint32_t packedSize,
                      uint32_t expectedSize, const UnpackedSink& sink);

// The same for a download piece: the file "<dataOffset>.bin" in `piecesFolder`, which must
// hold exactly `packedSize` bytes.
uint32_t UnpackPiece(const std::string& piecesFolder, uint32_t dataOffset, uint32_t packedSize,
                     uint32_t expectedSize, const UnpackedSink& sink);

// The stored bytes of a download piece, the file "<dataOffset>.bin" in `piecesFolder`, which
// must hold exactly `packedSize` bytes; offsets count from the piece's first byte. Throws
// ReadError when the piece is missing or has another size.
using StoredReader = std::function<Bytes(uint64_t offset, uint32_t count)>;
StoredReader PieceReader(const std::string& piecesFolder, uint32_t dataOffset, uint32_t packedSize);

// The same from any source of stored bytes: `read(offset, count)` returns exactly `count`
// bytes or throws ReadError.
uint32_t UnpackFrom(const StoredReader& read, uint64_t offset, uint32_t packedSize,
                    uint32_t expectedSize, const UnpackedSink& sink);

// Continues `checksum` over `size` more bytes.
uint32_t ContinueChecksum(uint32_t checksum, const uint8_t* data, size_t size);

}  // namespace lading::reader
