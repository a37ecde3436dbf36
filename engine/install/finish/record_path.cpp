/*
 * Turns an installed path into the folder and name held by its uninstall-log record. The folder is
 * relative to the uninstaller's folder when the path lies under it. The pair is then checked
 * against the recorded-path rule.
 */
#include "install/finish/record_path.h"

#include "core/install_state.h"
#include "formats/recorded_path.h"
#include "platform/text.h"

namespace lading {

void SplitRecordPath(const char* path, const char* uninstallerFolder, char* folder, char* name) {
  u32 base = TextLength(uninstallerFolder);
  const char* last;
  // With uninstallerFolder "C:\App\", the path "C:\App\bin\x.dll" gives folder ".\bin" and name
  // "x.dll"; a path directly in that folder gives folder ".".
  if (base > 0 && StartsWithNoCase(path, uninstallerFolder)) {
    const char* rest = path + base;
    last = FindLast(rest, '\\');
    CopyText(folder, ".", kPathCapacity);
    if (last) {
      AppendText(folder, "\\", kPathCapacity);
      u32 keep = static_cast<u32>(last - rest);
      u32 used = TextLength(folder);
      if (used + keep < kPathCapacity) CopyText(folder + used, rest, keep + 1);
    }
    CopyText(name, last ? last + 1 : rest, kPathCapacity);
    return;
  }
  // Outside it, "D:\Data\f.txt" gives folder "D:\Data" and name "f.txt"; a path without any
  // backslash gives an empty folder.
  last = FindLast(path, '\\');
  u32 keep = last ? static_cast<u32>(last - path) : 0;
  CopyText(folder, path, keep + 1 < kPathCapacity ? keep + 1 : kPathCapacity);
  CopyText(name, last ? last + 1 : path, kPathCapacity);
}

bool SplitRecordable(const char* path, char* folder, char* name) {
  SplitRecordPath(path, gState.uninstallerFolder ? gState.uninstallerFolder : "", folder, name);
  return IsRecordedFolder(folder, TextLength(folder)) && IsRecordedName(name, TextLength(name));
}

bool IsRecordableDestination(const char* path) {
  char folder[kPathCapacity];
  char name[kPathCapacity];
  return SplitRecordable(path, folder, name);
}

}  // namespace lading
