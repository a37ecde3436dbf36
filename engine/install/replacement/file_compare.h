// Comparing an existing file with what the package would put there.
#pragma once

#include "platform/types.h"

namespace lading {

// True when `existing` has exactly `size` bytes and the same bytes as `workFile`, read in
// blocks of 8192 bytes. A file that cannot be opened or a block that cannot be read counts as a
// difference; two empty files are identical.
bool FilesAreIdentical(const char* existing, const char* workFile, u32 size);

// True when the file at `path` has exactly `size` bytes and its checksum (the NameHash rule
// over the whole file, read in blocks of 16384 bytes) is `checksum`.
bool ExistingFileMatches(const char* path, u32 size, u32 checksum);

}  // namespace lading
