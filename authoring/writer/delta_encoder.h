// lading's delta encoder: finds the parts of a new file that an old one (its base) already
// holds, and describes the new file as copies from the base and inserted literal bytes.
#pragma once

#include "writer/bytes.h"
#include "writer/delta_data.h"

namespace lading::writer {

// The command stream and literals that rebuild `target` from `base`. Every base position is
// indexed by a hash of its first bytes; at each target position the candidates of the hash
// chain and the position that continues the previous copy are extended forward, the one that
// saves most over its offset's cost is taken, and it is extended backward over literal bytes
// not yet covered. A candidate at the next position that saves clearly more wins instead (lazy
// matching).
DeltaContent EncodeDeltaContent(const Bytes& base, const Bytes& target);

// The stored delta data for rebuilding `target` from `base`.
Bytes EncodeDelta(const Bytes& base, const Bytes& target, Effort effort = Effort::Strongest);

}  // namespace lading::writer
