// The pictures of the wizard's panels as packed DIBs (BITMAPINFOHEADER, colours, bottom-up
// rows), the form the engine paints: drawn by lading from the product's colour and initial,
// or taken from a .bmp file of the project.
#pragma once

#include <cstdint>
#include <string>

#include "writer/bytes.h"

namespace lading::authoring {

// A soft vertical gradient in `colour` (COLORREF) with `initial` drawn large in its upper
// part; no letter when `initial` is 0. 24 bits per pixel.
writer::Bytes SidePicture(int32_t width, int32_t height, uint32_t colour, char initial);

// A square tile in `colour` with `initial`, inset on a ground of `ground` (COLORREF), or
// filling the picture when `ground` is the system colour (the engine paints that, not us).
writer::Bytes BannerPicture(int32_t size, uint32_t colour, uint32_t ground, char initial);

// The first letter or digit of the product name, upper case; 0 when the name has none that
// the picture can draw.
char ProductInitial(const std::string& productName);

// The packed DIB of a .bmp file's bytes; std::invalid_argument saying what is wrong.
writer::Bytes PackedDibOfBmp(const writer::Bytes& file);

}  // namespace lading::authoring
