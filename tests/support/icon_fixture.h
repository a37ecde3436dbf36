// A small .ico file for tests: `sides` pictures of 32 bits per pixel (a BITMAPINFOHEADER, the
// colour bits in one colour and an all-opaque mask), each `side` pixels square.
#pragma once

#include <cstdint>
#include <vector>

namespace lading_test {

// Writes the low byte, then bits 8 to 15, so the value is stored little-endian and anything above
// 16 bits is dropped.
inline void PutIconU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes the low half before the high half, giving four little-endian bytes.
inline void PutIconU32(std::vector<uint8_t>& b, uint32_t v) {
  PutIconU16(b, v & 0xFFFF);
  PutIconU16(b, v >> 16);
}

inline std::vector<uint8_t> IconPictureBits(uint32_t side, uint32_t colour) {
  std::vector<uint8_t> bits;
  // A 40-byte header whose height is twice `side` (the colour rows plus the mask rows); 0x00200001
  // puts 1 plane in the low half and 32 bits per pixel in the high half.
  for (uint32_t v : {40u, side, side * 2, 0x00200001u, 0u, 0u, 0u, 0u, 0u, 0u}) PutIconU32(bits, v);
  for (uint32_t i = 0; i < side * side; ++i) PutIconU32(bits, colour | 0xFF000000u);
  // The zeroed mask rows, each padded to 4 bytes: side 16 gives 4 bytes a row, 64 in all.
  bits.resize(bits.size() + side * ((side + 31) / 32 * 4), 0);
  return bits;
}

inline std::vector<uint8_t> IconFile(const std::vector<uint32_t>& sides) {
  std::vector<uint8_t> file;
  PutIconU16(file, 0);
  PutIconU16(file, 1);
  PutIconU16(file, static_cast<uint32_t>(sides.size()));
  std::vector<uint8_t> pictures;
  // The first picture starts after the 6-byte header and one 16-byte directory entry per picture.
  uint32_t at = 6 + 16 * static_cast<uint32_t>(sides.size());
  for (size_t i = 0; i < sides.size(); ++i) {
    std::vector<uint8_t> bits = IconPictureBits(sides[i], 0x2060A0u + static_cast<uint32_t>(i) * 0x101010u);
    file.insert(file.end(), {static_cast<uint8_t>(sides[i]), static_cast<uint8_t>(sides[i]), 0, 0});
    PutIconU16(file, 1);
    PutIconU16(file, 32);
    PutIconU32(file, static_cast<uint32_t>(bits.size()));
    // Each picture's offset is the first picture's start plus the bytes of the pictures placed
    // before it.
    PutIconU32(file, at + static_cast<uint32_t>(pictures.size()));
    pictures.insert(pictures.end(), bits.begin(), bits.end());
  }
  file.insert(file.end(), pictures.begin(), pictures.end());
  return file;
}

}  // namespace lading_test
