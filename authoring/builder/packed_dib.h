// Pictures as plain pixels and as the packed DIBs the engine draws: a BITMAPINFOHEADER, its
// colour table and bottom-up rows, each row padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "writer/bytes.h"

namespace lading::authoring {

// Red, green and blue of every pixel, top row first.
struct RgbPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // 3 * width * height bytes
};

// 24 bits per pixel (blue, green, red).
writer::Bytes TrueColourDib(const RgbPicture& picture);

// 8 bits per pixel with a colour table of `colours` entries given as COLORREF values.
writer::Bytes PaletteDib(int32_t width, int32_t height, const std::vector<uint32_t>& colours,
                         const std::vector<uint8_t>& indexes);

// The pixels of a bottom-up packed DIB of 1, 4, 8 or 24 bits per pixel without compression,
// as lading writes or keeps them; std::invalid_argument for any other or a short one.
RgbPicture PixelsOfDib(const writer::Bytes& dib);

// A whole .bmp file around a packed DIB: the 14-byte BITMAPFILEHEADER says where its pixels
// start after the header and the colour table.
writer::Bytes BmpFileOfDib(const writer::Bytes& dib);

// (width, height) of a packed DIB, the height without its sign.
std::pair<int32_t, int32_t> DibSize(const writer::Bytes& dib);

}  // namespace lading::authoring
