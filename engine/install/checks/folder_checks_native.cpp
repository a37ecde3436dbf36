// Native builds have no drives, UNC shares or message boxes to ask with: a folder that exists
// is accepted as it is and no folder is created.
#include "install/checks/folder_checks.h"
#include "platform/file.h"
#include "core/install_state.h"
#include "core/paths.h"
#include "core/outcome.h"

namespace lading {

i32 PrepareInstallFolder() {
  char* folder = gState.installFolder;
  RemoveBackslash(folder);
  if (!folder[0] || !IsExistingFolder(folder)) return kOutcomeBadFolder;
  AddBackslash(folder);
  return 0;
}

i32 CreateFolderPath(const char*) { return 1; }

}  // namespace lading
