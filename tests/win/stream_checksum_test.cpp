// The checksum of extracted bytes in the engine's own build: NameHash takes eight bytes per
// rotation while no carry can reach bit 31, and must give exactly what one rotation and one
// addition per byte give, above all for the hash values where the shortcut is not allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/name_hash.h"

namespace {

using lading::u32;
using lading::u8;

u32 OneByteAtATime(const std::vector<u8>& bytes, u32 seed) {
  u32 value = seed;
  for (u8 b : bytes) value = ((value << 1) | (value >> 31)) + b;
  return value;
}

// What the eight-byte shortcut alone would give for one block: a case where it differs from
// the single steps is one that only the guard can get right.
u32 ShortcutAlone(const std::vector<u8>& bytes, u32 seed) {
  u32 block = 0;
  for (int i = 0; i < 8; ++i) block = block * 2 + bytes[i];
  return ((seed << 8) | (seed >> 24)) + block;
}

u32 Hash(const std::vector<u8>& bytes, u32 seed) {
  return lading::NameHash(bytes.data(), static_cast<u32>(bytes.size()), seed);
}

TEST(StreamChecksum, EightByteBlocksAtTheEdgeOfTheGuard) {
  const std::vector<u8> ones(8, 0xFF), zeros(8, 0), smallest(8, 1);
  struct Case {
    const char* name;
    u32 seed;
    std::vector<u8> bytes;
    bool shortcutWrong;  // a carry reaches bit 31: only single steps give the right value
  };
  // Bits 8..23 all set send a block to single steps; one of them clear allows the shortcut.
  const Case cases[] = {
      {"all bits set, bytes 255", 0xFFFFFFFFu, ones, true},
      {"all bits set, bytes 1", 0xFFFFFFFFu, smallest, true},
      {"only bit 24 clear", 0xFEFFFFFFu, ones, true},
      {"only bit 7 clear", 0xFFFFFF7Fu, ones, true},
      {"bits 24..30 clear", 0x80FFFFFFu, ones, true},
      {"all bits set, zero bytes", 0xFFFFFFFFu, zeros, false},
      {"only bit 23 clear", 0xFF7FFFFFu, ones, false},
      {"only bit 8 clear", 0xFFFFFEFFu, ones, false},
      {"zero seed", 0, {1, 2, 3, 4, 250, 251, 252, 253}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hash(c.bytes, c.seed), OneByteAtATime(c.bytes, c.seed));
    EXPECT_EQ(ShortcutAlone(c.bytes, c.seed) != OneByteAtATime(c.bytes, c.seed), c.shortcutWrong);
  }
}

TEST(StreamChecksum, AgreesWithSingleStepsOnEveryLengthAndNearTheGuard) {
  std::mt19937 random(20240611);
  std::vector<u8> bytes;
  for (int round = 0; round < 200000; ++round) {
    u32 seed = random();
    // Most seeds have the guard bits all set, or all but one: where the shortcut is decided.
    if (round % 3 == 0) seed |= 0x00FFFF00u;
    if (round % 3 == 1) seed = (seed | 0x00FFFF00u) & ~(1u << (8 + random() % 16));
    bytes.resize(round % 41);
    for (u8& b : bytes) b = round % 5 == 0 ? 0xFF : static_cast<u8>(random());
    ASSERT_EQ(Hash(bytes, seed), OneByteAtATime(bytes, seed))
        << "seed " << seed << ", " << bytes.size() << " bytes";
  }
}

TEST(StreamChecksum, ContinuingWithASeedEqualsHashingTheWhole) {
  std::vector<u8> whole(100003);
  std::mt19937 random(7);
  for (u8& b : whole) b = static_cast<u8>(random() % 3 ? random() : 0xFF);
  u32 continued = 0;
  for (size_t at = 0; at < whole.size(); at += 32768) {
    u32 n = static_cast<u32>(std::min<size_t>(32768, whole.size() - at));
    continued = lading::NameHash(&whole[at], n, continued);
  }
  EXPECT_EQ(continued, OneByteAtATime(whole, 0));
}

}  // namespace
