// Helpers for the 8-bit Windows paths the engine keeps in fixed buffers: the last "\", the file
// name part, the folder part, and the one form of a folder's final "\". Every helper that
// writes stays inside the path's own terminator or the capacity it is given.
#pragma once

#include "platform/types.h"

namespace lading {

// The last "\" of `path`, or null when it has none. The writable form serves callers that cut
// or restore the path at that place.
const char* LastBackslash(const char* path);
char* LastBackslash(char* path);

// The part of `path` after its last "\"; the whole path when it has none.
const char* FileNamePart(const char* path);

// Cuts `path` at its last "\", which goes too ("C:\A\b.exe" gives "C:\A"). False, and the path
// unchanged, when it has none.
bool CutAtLastBackslash(char* path);

// Cuts `path` after its last "\", which stays ("C:\A\b.exe" gives "C:\A\"). False, and the path
// made empty, when it has none: a bare name lies in no named folder.
bool CutToFolder(char* path);

// Appends "\" unless the path is empty or already ends with one, and only when the result
// fits `capacity` bytes with its terminator.
void AddBackslash(char* path, u32 capacity = kPathCapacity);
// Removes one final "\" when the path is longer than 3 characters (a drive root keeps it).
void RemoveBackslash(char* path);

}  // namespace lading
