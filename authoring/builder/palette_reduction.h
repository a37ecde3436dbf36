// Pictures for 256-colour displays: an 8-bit DIB whose colour table keeps the 20 static
// colours of the Windows system palette where the engine puts them (entries 0 to 9 and 246 to
// 255) and spends the 236 entries between on the picture's own colours, chosen by median cut.
#pragma once

#include <array>
#include <cstdint>

#include "builder/packed_dib.h"

namespace lading::authoring {

// The static colours of the default system palette as COLORREF values: entries 0 to 9, then
// 246 to 255. On a palette display Windows reserves them, and the engine puts them into the
// picture's palette in these places, so the picture's own colours must not be there.
extern const std::array<uint32_t, 20> kStaticColours;

// The picture with 8 bits per pixel and a full table of 256 colours; each pixel takes the
// nearest colour of the table, static colours included.
writer::Bytes EightBitDib(const RgbPicture& picture);

}  // namespace lading::authoring
