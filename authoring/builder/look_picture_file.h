// A picture file that the project's look names, read and converted to the packed DIB that the
// package carries, at the colour depth the look asks for.
#pragma once

#include <cstdint>
#include <string>

#include "project/look.h"
#include "writer/bytes.h"

namespace lading::authoring {

// The packed DIB of `picture` (a file), laid on `ground` where it is transparent, with 8 bits
// per pixel when `bits` is 8. A BuildError naming the key, the file and its line when the file
// cannot be read or used.
writer::Bytes LookPictureDib(const LookPicture& picture, const std::string& key, uint32_t ground, int32_t bits);

// A packed DIB at the look's colour depth: with `bits` 8 its pixels get a palette of 256
// colours that keeps the system's static colours in their places; otherwise it is unchanged.
writer::Bytes AtPictureBits(const writer::Bytes& dib, int32_t bits);

}  // namespace lading::authoring
