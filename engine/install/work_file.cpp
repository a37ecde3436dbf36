/*
 * Builds a work-file name beside the destination, then steps its last character until the caller's
 * test finds the name free.
 */
#include "install/work_file.h"

#include "platform/text.h"

namespace lading {

bool ChooseWorkFileName(char* workFile, const char* destination, const char* extension,
                        NameTakenTest taken) {
  u32 cut = TextLength(destination);
  const char* slash = FindLast(destination, '\\');
  // Only a dot after the last backslash counts, so "C:\a.b\readme" becomes "C:\a.b\readme.$$A".
  const char* dot = FindLast(slash ? slash : destination, '.');
  if (dot) cut = static_cast<u32>(dot - destination);
  if (cut + TextLength(extension) + 1 > kPathCapacity) return false;
  CopyText(workFile, destination, cut + 1);
  AppendText(workFile, extension, kPathCapacity);
  char* last = workFile + TextLength(workFile) - 1;
  while (taken(workFile)) {
    if (*last == 'Z') return false;
    ++*last;
  }
  return true;
}

}  // namespace lading
