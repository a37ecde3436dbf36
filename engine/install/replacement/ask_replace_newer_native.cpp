// Native builds have no version service: no existing file has a version resource, so every
// entry may replace it.
#include "install/replacement/ask_replace_newer.h"

namespace lading {

bool AskReplaceNewer(const u8*) { return true; }

}  // namespace lading
