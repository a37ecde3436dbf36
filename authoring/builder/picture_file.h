// The pictures a project names (.png or .bmp files) read into pixels or into the packed DIBs
// the engine draws. PNG and most BMP files are decoded by stb_image (Debian's libstb-dev): it
// is used as headers only, so the same decoder is inside lading and lading.exe without a
// mingw build of a picture library.
#pragma once

#include <cstdint>

#include "builder/packed_dib.h"

namespace lading::authoring {

// Larger pictures would make the setup program many megabytes without looking better on any
// screen the engine meets; a larger size in a file is a mistake or damage.
constexpr int32_t kLargestPictureSide = 4096;

// The pixels of a .png or .bmp file's bytes; transparent pixels are laid on `ground`
// (COLORREF), the colour that the engine paints around the picture. std::invalid_argument
// saying what is wrong, in words that follow the file's name.
RgbPicture DecodePictureFile(const writer::Bytes& file, uint32_t ground);

// The packed DIB of a picture file at 24 bits per pixel. A .bmp file that the engine can draw
// as it is (1, 4, 8 or 24 bits per pixel, uncompressed, bottom-up) keeps its own colours and
// palette; every other picture is decoded and written at 24 bits per pixel.
writer::Bytes PackedDibOfPictureFile(const writer::Bytes& file, uint32_t ground);

// The packed DIB of a .bmp file's bytes that the engine can draw as it is; std::invalid_argument
// saying what is wrong.
writer::Bytes PackedDibOfBmp(const writer::Bytes& file);

}  // namespace lading::authoring
