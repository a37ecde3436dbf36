#include "formats/delta_commands.h"

#include "formats/delta_format.h"

namespace lading {
namespace {

// A two's-complement number of `bits` bits.
int64_t Signed(u32 value, u32 bits) {
  u32 sign = 1u << (bits - 1);
  return static_cast<int64_t>(value & (sign - 1)) - ((value & sign) ? sign : 0);
}

int64_t Biased(int64_t v, int32_t bias) { return v >= 0 ? v + bias : v - bias; }

// Big-endian `count` bytes at commands[*at]; false when the block ends first.
bool ReadBigEndian(const u8* commands, u32 length, u32* at, u32 count, u32* value) {
  if (length - *at < count) return false;
  u32 v = 0;
  for (u32 i = 0; i < count; ++i) v = (v << 8) | commands[*at + i];
  *at += count;
  *value = v;
  return true;
}

bool ReadOffset(const u8* commands, u32 length, u32* at, int64_t* offset) {
  u32 d = 0, v = 0;
  if (!ReadBigEndian(commands, length, at, 1, &d)) return false;
  if (d >= 0x80 && d < 0xc0) {
    *offset = Signed(d & 0x3f, 6);
    return true;
  }
  if (d < 0x80) {
    if (!ReadBigEndian(commands, length, at, 1, &v)) return false;
    *offset = Biased(Signed((d << 8) | v, 15), kDeltaTwoByteBias);
    return true;
  }
  if (!ReadBigEndian(commands, length, at, 2, &v)) return false;
  v |= (d & 0x3f) << 16;
  int64_t value = Signed(v, 22);
  if (v == static_cast<u32>(kDeltaOffsetEscape)) {
    if (!ReadBigEndian(commands, length, at, 4, &v)) return false;
    value = static_cast<int32_t>(v);
  }
  *offset = Biased(value, kDeltaThreeByteBias);
  return true;
}

}  // namespace

// On entry `*at` <= `length`. On exit, when true, `command` holds the command and `*at` is the
// position of the next one; when false, `*at` and `command` say nothing.
bool ReadDeltaCommand(const u8* commands, u32 length, u32* at, DeltaCommand* command) {
  u32 c = 0, copy = 0;
  if (!ReadBigEndian(commands, length, at, 1, &c)) return false;
  command->insertLength = 0;
  command->offset = 0;
  if (c == 0) {
    u32 high = 0;
    if (!ReadBigEndian(commands, length, at, 2, &high)) return false;
    // The two bytes are little-endian.
    copy = ((high & 0xff) << 8 | high >> 8) + kDeltaLongCopyBase;
  } else if (c < kDeltaInsertOnly) {
    copy = c + 1;
  } else if (c < kDeltaInsertAndCopy) {
    command->insertLength = (c & 0x1f) + 1;
  } else {
    command->insertLength = (c >> 5) & 3;
    copy = (c & 0x1f) + kDeltaShortestCopy;
  }
  command->copyLength = copy;
  return copy == 0 || ReadOffset(commands, length, at, &command->offset);
}

bool LocateDeltaCopy(u32 basePosition, const DeltaCommand& command, u32 baseSize, u32* start) {
  int64_t from = basePosition + command.offset;
  if (from < 0 || from + command.copyLength > baseSize) return false;
  *start = static_cast<u32>(from);
  return true;
}

}  // namespace lading
