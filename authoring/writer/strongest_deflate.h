// The smallest zlib stream the tool can make: libdeflate's highest level, an exhaustive
// search for matches and block splits that zlib's encoder does not do. The result is an
// ordinary zlib stream (2-byte header, deflate blocks with a 32 KB window, Adler-32 trailer),
// so the engine's unchanged zlib inflate and `lading verify/extract` read it as any other.
#pragma once

#include "writer/bytes.h"

namespace lading::writer {

// On entry `plain` is any content, empty included; on exit the zlib stream of it, the same
// bytes for equal input. Throws std::runtime_error when the encoder cannot be set up.
Bytes CompressZlibStrongest(const Bytes& plain);

}  // namespace lading::writer
