// Names of work files: the destination with the extension of its last component replaced
// by ".$$A" (appended when it has none); a name that is taken moves its last letter on
// (".$$B", ".$$C", ...), so an existing file is never overwritten.
#pragma once

#include "platform/types.h"

namespace lading {

typedef bool (*NameTakenTest)(const char* path);

// Writes the first free work-file name for `destination` into `workFile` (260 bytes).
// False when the name does not fit or every letter up to 'Z' is taken.
bool ChooseWorkFileName(char* workFile, const char* destination, const char* extension,
                        NameTakenTest taken);

}  // namespace lading
