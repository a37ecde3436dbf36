// Device-independent bitmaps for the painting tests, made pixel by pixel: a BITMAPINFOHEADER,
// its colour table, then the rows stored bottom first and padded to four bytes. Colours are
// COLORREF values (0x00BBGGRR); `at(x, y)` counts y from the top row.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lading_test {

using PictureBytes = std::vector<uint8_t>;

struct DibHeaderFields {
  int32_t width = 1, height = 1;
  uint16_t bitCount = 24;
  uint32_t colourCount = 0;  // biClrUsed
  uint32_t headerSize = 40;
  uint16_t planes = 1;
  uint32_t compression = 0;
};

inline void PutLittleEndian(PictureBytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 40 bytes of a BITMAPINFOHEADER with these fields (biSizeImage 0, no resolution).
inline PictureBytes DibHeader(const DibHeaderFields& f) {
  PictureBytes out;
  PutLittleEndian(out, f.headerSize, 4);
  PutLittleEndian(out, static_cast<uint32_t>(f.width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(f.height), 4);
  PutLittleEndian(out, f.planes, 2);
  PutLittleEndian(out, f.bitCount, 2);
  PutLittleEndian(out, f.compression, 4);
  for (int i = 0; i < 3; ++i) PutLittleEndian(out, 0, 4);  // size of image, resolution
  PutLittleEndian(out, f.colourCount, 4);
  PutLittleEndian(out, 0, 4);  // important colours
  return out;
}

inline uint32_t RowBytes(int32_t width, int bitCount) {
  return (static_cast<uint32_t>(width) * bitCount + 31) / 32 * 4;
}

// A 24-bit picture whose pixel (x, y) has colour at(x, y).
inline PictureBytes Dib24(int32_t width, int32_t height,
                          const std::function<uint32_t(int, int)>& at) {
  PictureBytes out = DibHeader({width, height, 24});
  for (int y = height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      uint32_t c = at(x, y);
      out.push_back(static_cast<uint8_t>(c >> 16));
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c));
    }
    out.resize(start + RowBytes(width, 24), 0);
  }
  return out;
}

// An 8-bit picture with colour table `table` (biClrUsed = its size) whose pixel (x, y) is
// entry at(x, y).
inline PictureBytes Dib8(int32_t width, int32_t height, const std::vector<uint32_t>& table,
                         const std::function<uint8_t(int, int)>& at) {
  PictureBytes out = DibHeader({width, height, 8, static_cast<uint32_t>(table.size())});
  for (uint32_t c : table) {
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < width; ++x) out.push_back(at(x, y));
    out.resize(start + RowBytes(width, 8), 0);
  }
  return out;
}

// A complete .bmp file of `dib`: the 14-byte file header, then the DIB.
inline PictureBytes BmpFile(const PictureBytes& dib) {
  PictureBytes out = {'B', 'M'};
  PutLittleEndian(out, static_cast<uint32_t>(14 + dib.size()), 4);
  PutLittleEndian(out, 0, 4);
  uint32_t colours = dib.size() >= 36 ? dib[32] | dib[33] << 8 : 0;
  PutLittleEndian(out, 14 + 40 + 4 * colours, 4);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace lading_test
