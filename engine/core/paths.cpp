/*
 * Finds, cuts and adjusts the final backslash of terminated paths, in place.
 */
#include "core/paths.h"

#include "platform/text.h"

namespace lading {

const char* LastBackslash(const char* path) { return FindLast(path, '\\'); }

// Scans to the terminator and keeps the last backslash seen, so it returns null when there is
// none.
char* LastBackslash(char* path) {
  char* found = nullptr;
  for (; *path; ++path)
    if (*path == '\\') found = path;
  return found;
}

const char* FileNamePart(const char* path) {
  const char* last = LastBackslash(path);
  return last ? last + 1 : path;
}

bool CutAtLastBackslash(char* path) {
  char* last = LastBackslash(path);
  if (!last) return false;
  *last = 0;
  return true;
}

bool CutToFolder(char* path) {
  char* last = LastBackslash(path);
  if (!last) {
    path[0] = 0;
    return false;
  }
  last[1] = 0;
  return true;
}

void AddBackslash(char* path, u32 capacity) {
  u32 n = TextLength(path);
  // With n = 258 and capacity 260, n + 1 < capacity holds, so the backslash and terminator still
  // fit.
  if (n && path[n - 1] != '\\' && n + 1 < capacity) {
    path[n] = '\\';
    path[n + 1] = 0;
  }
}

void RemoveBackslash(char* path) {
  u32 n = TextLength(path);
  // A length above 3 keeps "C:\" whole, while "C:\A\" becomes "C:\A".
  if (n > 3 && path[n - 1] == '\\') path[n - 1] = 0;
}

}  // namespace lading
