// Folder variables: "#Name#" tokens in package texts that stand for folders of the running
// system, and the path helpers that keep folder paths in one form.
#pragma once

#include "platform/types.h"

namespace lading {

// Expands every "#Name#" token of `text`. Writes at most `capacity` bytes into `destination`
// (which may be `text` itself; null only measures) and always terminates inside the capacity.
// Returns the full expanded length, terminator not counted, whether or not it fit.
u32 ExpandVariables(char* destination, const char* text, u32 capacity);

// `buffer` (260 bytes) holds exactly one token with both '#'; it is replaced by its value.
void ResolveVariable(char* buffer);

// Appends "\" unless the path is empty or already ends with one.
void AddBackslash(char* path);
// Removes one final "\" when the path is longer than 3 characters (a drive root keeps it).
void RemoveBackslash(char* path);

}  // namespace lading
