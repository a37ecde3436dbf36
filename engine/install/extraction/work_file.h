// Names of work files: the destination with the extension of its last component replaced
// by ".$$A" (appended when it has none); a name that is taken moves its last letter on
// (".$$B", ".$$C", ...), so an existing file is never overwritten.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

typedef bool (*NameTakenTest)(const char* path);

// The NameTakenTest of installation: a name is taken when anything exists under it, or when
// the look-up fails for any reason other than "no such file", so that a name is only used when
// it is known to be free.
bool WorkFileNameTaken(const char* path);

// Writes the first free work-file name for `destination` into `workFile` (260 bytes).
// False when the name does not fit or every letter up to 'Z' is taken.
bool ChooseWorkFileName(char* workFile, const char* destination, const char* extension,
                        NameTakenTest taken);

// Creates the work file for `destination` under the first free name and returns it open
// for writing, its name in `workFile`. Creating only under a name that nobody has makes the
// test and the creation one step, so nothing that appears under the name in between is
// truncated. A creation that fails for another reason counts as a taken name when `taken`
// finds something there; otherwise the call fails with the tried name in `workFile`. When no
// name fits or every letter up to 'Z' is taken, `workFile` is left empty.
FileHandle CreateWorkFile(char* workFile, const char* destination, const char* extension,
                          NameTakenTest taken);

}  // namespace lading
