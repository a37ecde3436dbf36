/*
 * Converts between top-down RGB pixels and the bottom-up packed DIBs the engine draws.
 * TrueColourDib and PaletteDib write the 40-byte header through PutInfoHeader, then the rows from
 * the bottom row up, each padded with zeros to Stride bytes. PixelsOfDib reverses that for
 * uncompressed 1, 4, 8 and 24-bit DIBs, checking the header and the length before it reads any
 * pixel. BmpFileOfDib and DibSize only read header fields of a DIB they are given.
 */
#include "builder/packed_dib.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace lading::authoring {
namespace {

using writer::Bytes;
using writer::PutU16;
using writer::PutU32;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;

// Bits of one row rounded up to whole 32-bit words, in bytes: width 5 at 24 bits gives (120 + 31)
// / 32 = 4 words, so 16 bytes, 15 of pixels and 1 of padding.
uint32_t Stride(int32_t width, uint32_t bits) { return ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4; }

void PutInfoHeader(Bytes& out, int32_t width, int32_t height, uint16_t bits, uint32_t colours) {
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);  // planes
  PutU16(out, bits);
  PutU32(out, 0);  // BI_RGB
  // A positive height marks the rows as bottom-up, which is the order both writers use.
  PutU32(out, Stride(width, bits) * static_cast<uint32_t>(height));
  PutU32(out, 3780);  // 96 dpi in pixels per metre
  PutU32(out, 3780);
  // The colour table's entry count; 0 for 24 bits, where there is no table.
  PutU32(out, colours);
  PutU32(out, 0);
}

}  // namespace

Bytes TrueColourDib(const RgbPicture& picture) {
  uint32_t stride = Stride(picture.width, 24);
  Bytes out;
  out.reserve(kInfoHeaderSize + static_cast<size_t>(stride) * picture.height);
  PutInfoHeader(out, picture.width, picture.height, 24, 0);
  // Bottom-up: the picture's last row goes first.
  for (int32_t y = picture.height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    const uint8_t* p = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
    for (int32_t x = 0; x < picture.width; ++x, p += 3) {
      // RgbPicture holds red, green, blue; a DIB row wants blue, green, red.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}

Bytes PaletteDib(int32_t width, int32_t height, const std::vector<uint32_t>& colours,
                 const std::vector<uint8_t>& indexes) {
  // An empty or oversized table, or a wrong index count, would write a DIB whose rows run past the
  // indexes or a header the reader rejects.
  if (colours.empty() || colours.size() > 256 || indexes.size() != static_cast<size_t>(width) * height)
    throw std::invalid_argument("a palette picture needs 1 to 256 colours and one index per pixel");
  uint32_t stride = Stride(width, 8);
  Bytes out;
  PutInfoHeader(out, width, height, 8, static_cast<uint32_t>(colours.size()));
  // A COLORREF keeps red in its low byte, so shifting by 16 gives blue.
  for (uint32_t c : colours) {  // RGBQUAD: blue, green, red, 0
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  for (int32_t y = height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    out.insert(out.end(), indexes.begin() + static_cast<size_t>(y) * width,
               indexes.begin() + static_cast<size_t>(y + 1) * width);
    out.resize(rowStart + stride, 0);
  }
  return out;
}

RgbPicture PixelsOfDib(const Bytes& dib) {
  if (dib.size() < kInfoHeaderSize || writer::GetU32(dib, 0) != kInfoHeaderSize)
    throw std::invalid_argument("is not a packed bitmap");
  RgbPicture picture;
  picture.width = static_cast<int32_t>(writer::GetU32(dib, 4));
  picture.height = static_cast<int32_t>(writer::GetU32(dib, 8));
  // The 32 bits at offset 12 hold planes and then biBitCount; the upper half is the bit count.
  uint32_t bits = writer::GetU32(dib, 12) >> 16;
  uint32_t used = writer::GetU32(dib, 32);
  // Offset 16 is the compression, which must be BI_RGB; a negative (top-down) height fails the
  // positive test.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > 65535 || picture.height > 65535 ||
      writer::GetU32(dib, 16) != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
    throw std::invalid_argument("is a bitmap of a kind lading does not convert");
  // biClrUsed, or 2 to the bits when it is 0: 4 bits with 0 gives 16 entries of 4 bytes each.
  uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
  uint64_t stride = Stride(picture.width, bits);
  uint64_t pixelsAt = kInfoHeaderSize + 4 * colours;
  // Computed in 64 bits so that a width and height up to 65535 cannot wrap the length check.
  if (colours > 256 || pixelsAt + stride * static_cast<uint64_t>(picture.height) > dib.size())
    throw std::invalid_argument("is shorter than its colours and pixels");
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int32_t y = 0; y < picture.height; ++y) {
    // Output row y comes from stored row height - 1 - y.
    const uint8_t* row = &dib[pixelsAt + stride * static_cast<uint64_t>(picture.height - 1 - y)];
    uint8_t* out = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
    for (int32_t x = 0; x < picture.width; ++x, out += 3) {
      if (bits == 24) {
        out[0] = row[3 * x + 2];
        out[1] = row[3 * x + 1];
        out[2] = row[3 * x];
        continue;
      }
      uint32_t bit = static_cast<uint32_t>(x) * bits;
      // The leftmost pixel sits in a byte's high bits: at 4 bits, x = 3 gives bit 12, byte 1,
      // shift 8 - 4 - 4 = 0, the low nibble.
      uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      if (index >= colours) index = 0;  // past the table: Windows draws colour 0 too
      const uint8_t* quad = &dib[kInfoHeaderSize + 4 * index];
      out[0] = quad[2];
      out[1] = quad[1];
      out[2] = quad[0];
    }
  }
  return picture;
}

Bytes BmpFileOfDib(const Bytes& dib) {
  if (dib.size() < kInfoHeaderSize) throw std::invalid_argument("is not a packed bitmap");
  uint32_t bits = writer::GetU32(dib, 12) >> 16;
  uint32_t used = writer::GetU32(dib, 32);
  // The same table size as PixelsOfDib, here without any check of the header.
  uint32_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
  Bytes out = {'B', 'M'};
  PutU32(out, writer::SizeField(kFileHeaderSize + dib.size()));
  PutU32(out, 0);  // two reserved u16
  // Where the pixels start: both headers plus 4 bytes per table entry.
  PutU32(out, kFileHeaderSize + kInfoHeaderSize + 4 * colours);
  writer::PutBytes(out, dib);
  return out;
}

std::pair<int32_t, int32_t> DibSize(const Bytes& dib) {
  // Widened to 64 bits so that negating INT32_MIN cannot overflow; the result is then held to
  // INT32_MAX.
  int64_t height = static_cast<int32_t>(writer::GetU32(dib, 8));
  return {static_cast<int32_t>(writer::GetU32(dib, 4)), static_cast<int32_t>(std::min<int64_t>(height < 0 ? -height : height, INT32_MAX))};
}

}  // namespace lading::authoring
