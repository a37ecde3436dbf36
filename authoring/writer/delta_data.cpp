/*
 * Builds delta data. DeltaCommandWriter turns a sequence of Insert and Copy calls into a command
 * stream plus a separate stream of literal bytes. EncodeDeltaData writes each stream as one block,
 * stored or compressed, whichever of stored, zlib and bzip2 is shortest. Inserted bytes wait in
 * pending_ until the next Copy can fold some of them into a combined insert-and-copy command, and
 * Finish flushes the rest. Copy offsets are coded relative to basePosition_, the end of the
 * previous copy, in 1, 2, 3 or 7 bytes.
 */
#include "writer/delta_data.h"

#include <algorithm>

#include "formats/delta_format.h"

namespace lading::writer {
namespace {

// Moves an offset toward zero by the bias, past the range a shorter form already covers: with a
// bias of 32, 40 becomes 8 and -40 becomes -8.
int64_t Unbiased(int64_t offset, int32_t bias) { return offset >= 0 ? offset - bias : offset + bias; }

Bytes BlockHeader(uint8_t flags, uint32_t length, uint32_t packed) {
  Bytes header = {flags};
  auto put = [&header](uint32_t v, bool wide) { wide ? PutU32(header, v) : PutU16(header, static_cast<uint16_t>(v)); };
  put(length, flags & DeltaBlockLongLength);
  // The packed size is written only for a compressed block; a stored block has just its length.
  if (flags & DeltaBlockCompressed) put(packed, flags & DeltaBlockLongPacked);
  return header;
}

uint8_t LengthFlag(uint64_t value, uint8_t wideFlag) { return value > 0xFFFF ? wideFlag : 0; }

Bytes EncodeBlock(const Bytes& content, Effort effort) {
  uint8_t lengthFlag = LengthFlag(content.size(), DeltaBlockLongLength);
  Bytes best = BlockHeader(lengthFlag, static_cast<uint32_t>(content.size()), 0);
  // An empty stream is only a header with length 0; nothing is compressed.
  if (content.empty()) return best;
  PutBytes(best, content);
  for (Method method : {Method::Zlib, Method::Bzip2}) {
    Bytes stream = CompressStream(content, method, effort);
    // packed counts the method byte as well as the stream.
    uint64_t packed = stream.size() + 1;
    uint8_t flags = DeltaBlockCompressed | lengthFlag | LengthFlag(packed, DeltaBlockLongPacked);
    Bytes block = BlockHeader(flags, static_cast<uint32_t>(content.size()), static_cast<uint32_t>(packed));
    PutU8(block, static_cast<uint8_t>(method));
    PutBytes(block, stream);
    // Keeps the shortest of stored, zlib and bzip2; on a tie the earlier one wins, stored first.
    if (block.size() < best.size()) best.swap(block);
  }
  return best;
}

}  // namespace

void DeltaCommandWriter::Insert(const uint8_t* bytes, size_t count) {
  content_.literals.insert(content_.literals.end(), bytes, bytes + count);
  pending_ += count;
}

// Insert-only commands until `keep` literal bytes are left for the next command.
void DeltaCommandWriter::PutInserts(size_t keep) {
  while (pending_ > keep) {
    // Each insert-only command carries 1 to kDeltaLongestInsert bytes, stored as n - 1 in its low
    // bits.
    size_t n = std::min<size_t>(pending_ - keep, kDeltaLongestInsert);
    PutU8(content_.commands, static_cast<uint8_t>(kDeltaInsertOnly | (n - 1)));
    pending_ -= n;
  }
}

int DeltaCommandWriter::OffsetCost(uint32_t start) const {
  int64_t offset = static_cast<int64_t>(start) - basePosition_;
  // Uses the same ranges and escape test as PutOffset, so the cost matches what it would write.
  if (offset >= -32 && offset <= 31) return 1;
  if (offset >= -16416 && offset <= 16415) return 2;
  int64_t v = Unbiased(offset, kDeltaThreeByteBias);
  return v >= -0x200000 && v < 0x200000 && v != kDeltaOffsetEscape ? 3 : 7;
}

void DeltaCommandWriter::PutOffset(int64_t offset) {
  Bytes& out = content_.commands;
  if (offset >= -32 && offset <= 31) {
    PutU8(out, static_cast<uint8_t>(0x80 | (offset & 0x3f)));
    return;
  }
  if (offset >= -16416 && offset <= 16415) {
    uint32_t v = static_cast<uint32_t>(Unbiased(offset, kDeltaTwoByteBias)) & 0x7fff;
    PutU8(out, static_cast<uint8_t>(v >> 8));
    PutU8(out, static_cast<uint8_t>(v));
    return;
  }
  int64_t v = Unbiased(offset, kDeltaThreeByteBias);
  uint32_t field = static_cast<uint32_t>(v) & 0x3fffff;
  // Offsets outside the 22-bit field, or equal to the escape value itself, write the escape
  // followed by the full 32-bit value, 7 bytes in all.
  bool escaped = v < -0x200000 || v >= 0x200000 || v == kDeltaOffsetEscape;
  if (escaped) field = kDeltaOffsetEscape;
  PutU8(out, static_cast<uint8_t>(0xc0 | (field >> 16)));
  PutU8(out, static_cast<uint8_t>(field >> 8));
  PutU8(out, static_cast<uint8_t>(field));
  if (escaped)
    for (int shift = 24; shift >= 0; shift -= 8) PutU8(out, static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
}

void DeltaCommandWriter::Copy(uint32_t start, uint32_t length) {
  while (length) {
    uint32_t part = std::min(length, kDeltaLongestCopy);
    // If a longest copy would leave 1 byte, this part takes one fewer so the remainder is 2.
    if (length - part == 1) --part;  // no copy is one byte long
    // A paired command carries at most kDeltaLongestPairedInsert pending bytes and a short copy;
    // otherwise every pending byte first goes out as insert-only commands.
    if (pending_ && part <= kDeltaLongestPairedCopy) {
      PutInserts(kDeltaLongestPairedInsert);
    } else {
      PutInserts(0);
    }
    Bytes& out = content_.commands;
    if (pending_) {
      // The pending count minus one sits from bit 5 up, and the copy length above the shortest
      // sits in the low bits.
      PutU8(out, static_cast<uint8_t>(kDeltaInsertAndCopy + ((pending_ - 1) << 5) + (part - kDeltaShortestCopy)));
      pending_ = 0;
    } else if (part > kDeltaLongestShortCopy) {
      // A zero byte introduces a long copy whose 16-bit length counts from kDeltaLongCopyBase.
      PutU8(out, 0);
      PutU16(out, static_cast<uint16_t>(part - kDeltaLongCopyBase));
    } else {
      PutU8(out, static_cast<uint8_t>(part - 1));
    }
    PutOffset(static_cast<int64_t>(start) - basePosition_);
    // The next copy's offset is measured from the end of this one.
    basePosition_ = start + part;
    start += part;
    length -= part;
  }
}

DeltaContent DeltaCommandWriter::Finish() {
  PutInserts(0);
  return std::move(content_);
}

Bytes EncodeDeltaData(const DeltaContent& content, Effort effort) {
  // Commands first, then literals, each as a separate block.
  Bytes data = EncodeBlock(content.commands, effort);
  PutBytes(data, EncodeBlock(content.literals, effort));
  return data;
}

}  // namespace lading::writer
