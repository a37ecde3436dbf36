// Whether a file is at a destination, for OnlyIfAbsent: the table scan before copying and the
// extraction ask the same question and must get the same answer.
#pragma once

#include "platform/types.h"

namespace lading {

enum class Presence : u8 {
  Unknown = 0,  // the look-up failed: the error says why
  Absent = 1,
  Present = 2,
};

// Looks `path` up. Something there (a folder too) is Present, and so is a look-up that Windows
// refuses with access denied, a sharing or a lock violation: the name exists but is guarded.
// "File not found" and "path not found" are Absent. Any other error (an invalid name, a drive
// that is not ready, a bad network path) proves neither and is Unknown, with the error in
// `error`: taking it for "present" would skip the file yet count and record it as installed.
Presence LookUpPresence(const char* path, u32* error);

// Sets outcome 1000 with `error`, naming `path`: the destination could not be looked up.
void FailPresenceLookUp(const char* path, u32 error);

}  // namespace lading
