// The smallest zlib stream the tool can make: the smaller of libdeflate's highest level and
// zopfli, both exhaustive searches for matches and block splits that zlib's encoder does not
// do, each many times slower than zlib's level 9. The result is an ordinary zlib stream
// (2-byte header, deflate blocks with a 32 KB window, Adler-32 trailer), so the engine's
// unchanged zlib inflate and `lading verify/extract` read it as any other.
#pragma once

#include "writer/bytes.h"

namespace lading::writer {

// On entry `plain` is any content, empty included; on exit the zlib stream of it, the same
// bytes for equal input whichever thread runs it. Throws std::runtime_error when an encoder
// cannot be set up.
Bytes CompressZlibStrongest(const Bytes& plain);

// The two candidates, each with the same contract.
Bytes CompressZlibLibdeflate(const Bytes& plain);
Bytes CompressZlibZopfli(const Bytes& plain);

}  // namespace lading::writer
