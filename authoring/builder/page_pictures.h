// The pictures that lading draws for the wizard's panels when the project gives none, as
// packed DIBs (BITMAPINFOHEADER and bottom-up rows), the form the engine paints: the
// product's colour with its initial.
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

}  // namespace lading::authoring
