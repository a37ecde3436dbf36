/*
 * Derives, from one destination path, the paths that the two free-space queries take.
 */
#include "install/checks/disk_free.h"

#include "platform/text.h"
#include "core/paths.h"

namespace lading {

void DiskQueryPaths(const char* path, char* extendedPath, char* rootPath) {
  CopyText(extendedPath, path, kPathCapacity);
  rootPath[0] = 0;
  bool unc = path[0] == '\\' && path[1] == '\\';
  bool drive = path[0] && path[1] == ':';
  if (drive && path[2] == '\\') extendedPath[3] = 0;
  if (unc) {
    AddBackslash(extendedPath);
    CopyText(rootPath, extendedPath, kPathCapacity);
  } else {
    RemoveBackslash(extendedPath);
  }
  if (drive) {
    // A capacity of 3 copies two characters: "C:\Games" gives "C:", then "C:\".
    CopyText(rootPath, path, 3);
    AppendText(rootPath, "\\", kPathCapacity);
  }
}

}  // namespace lading
