// Folder variables: "#Name#" tokens in package texts that stand for folders of the running
// system.
#pragma once

#include "platform/types.h"

namespace lading {

// Expands every "#Name#" token of `text`. Writes at most `capacity` bytes into `destination`
// (which may be `text` itself; null only measures) and always terminates inside the capacity.
// Returns the full expanded length, terminator not counted, whether or not it fit.
u32 ExpandVariables(char* destination, const char* text, u32 capacity);

// `buffer` (260 bytes) holds exactly one token with both '#'; it is replaced by its value.
void ResolveVariable(char* buffer);

}  // namespace lading
