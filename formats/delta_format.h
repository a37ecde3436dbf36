// Delta data: the stored data of a DeltaEntry, the bytes that rebuild its file from the file of
// its base entry. It lies at the entry's dataOffset in the payload and takes packedSize bytes.
//
// Delta data
//   command block   DeltaBlock whose content is the command stream
//   literal block   DeltaBlock whose content is the bytes that inserts take, in order
//
// DeltaBlock
//   +0 u8 DeltaBlockFlag bits
//   +1 length: u16, or u32 with DeltaBlockLongLength; bytes of content; 0 = empty, nothing follows
//   packedLength (only with DeltaBlockCompressed): u16, or u32 with DeltaBlockLongPacked
//   data: compressed, packedLength bytes (u8 StreamMethod, then the stream that unpacks to
//         exactly length bytes); otherwise length plain bytes
//
// Command stream: commands one after another until the block ends. A command appends its
// insert (literal bytes) and then its copy (base bytes) to the output. Command byte c:
//   0x00         copy u16 (little-endian) + 129 bytes (129 .. 65664)
//   0x01 .. 0x7f copy c + 1 bytes (2 .. 128)
//   0x80 .. 0x9f insert (c & 0x1f) + 1 bytes (1 .. 32)
//   0xa0 .. 0xff insert (c >> 5) & 3 bytes (1 .. 3), then copy (c & 0x1f) + 2 bytes (2 .. 33)
// A copy is followed by its offset: the copy starts at basePosition + offset, and afterwards
// basePosition (0 at the start) is where the copy ended. First offset byte d (big-endian forms):
//   0x80 .. 0xbf one byte: d & 0x3f, 6-bit two's complement (-32 .. 31)
//   0x00 .. 0x7f two bytes d e: v = d e, 15-bit two's complement; v + 32 when v >= 0, else v - 32
//   0xc0 .. 0xff three bytes d e f: v = (d & 0x3f) e f, 22-bit two's complement; v + 16416 when
//                v >= 0, else v - 16416; v = 0x100000 is the escape: four more bytes, a
//                big-endian signed 32-bit v, biased the same way
#pragma once

#include "platform/types.h"

namespace lading {

enum DeltaBlockFlag : u8 {
  DeltaBlockCompressed = 0x01,
  DeltaBlockLongLength = 0x02,
  DeltaBlockLongPacked = 0x04,
  DeltaBlockKnownFlags = 0x07
};

constexpr u32 kDeltaLongCopyBase = 129;  // command 0x00: u16 + 129
constexpr u32 kDeltaLongestCopy = 0xFFFF + kDeltaLongCopyBase;
constexpr u32 kDeltaShortestCopy = 2;
constexpr u8 kDeltaInsertOnly = 0x80;       // 0x80 .. 0x9f
constexpr u8 kDeltaInsertAndCopy = 0xa0;    // 0xa0 .. 0xff
constexpr u32 kDeltaLongestInsert = 32;     // one insert-only command
constexpr u32 kDeltaLongestPairedInsert = 3;
constexpr u32 kDeltaLongestPairedCopy = 33;
constexpr u32 kDeltaLongestShortCopy = 128;  // commands 0x01 .. 0x7f
constexpr int32_t kDeltaTwoByteBias = 32;
constexpr int32_t kDeltaThreeByteBias = 16416;
constexpr int32_t kDeltaOffsetEscape = 0x100000;
// The most bytes of command stream one output byte can take (a two-byte copy with an escaped
// offset: 8 bytes): a longer command block than this many times the output size is damaged.
constexpr u32 kDeltaMostCommandBytesPerByte = 4;

}  // namespace lading
