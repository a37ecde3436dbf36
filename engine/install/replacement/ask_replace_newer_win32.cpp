// The version resource of the file already at the destination, from the version service.
#include <windows.h>

#include "install/replacement/ask_replace_newer.h"
#include "platform/memory.h"
#include "platform/version_info.h"
#include "core/install_state.h"

namespace lading {
namespace {

void ReadInstalledVersion(void* info, InstalledVersion* installed) {
  void* value = nullptr;
  u32 length = 0;
  if (QueryVersionValue(info, "\\", &value, &length) && value &&
      length >= sizeof(VS_FIXEDFILEINFO)) {
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    installed->hasFixedInfo = true;
    installed->fileVersionMS = fixed->dwFileVersionMS;
    installed->fileVersionLS = fixed->dwFileVersionLS;
  }
  value = nullptr;
  length = 0;
  // Each translation is a WORD language id and a WORD code page.
  if (QueryVersionValue(info, "\\VarFileInfo\\Translation", &value, &length) && value &&
      length >= 2 * sizeof(WORD)) {
    installed->hasTranslation = true;
    installed->language = static_cast<const WORD*>(value)[0];
  }
}

}  // namespace

bool AskReplaceNewer(const u8* entry) {
  char* path = gState.workPath;
  u32 size = FileVersionInfoSize(path);
  if (size == 0) return true;
  void* info = Allocate(size);
  if (!info) return true;
  InstalledVersion installed = {};
  bool readable = ReadFileVersionInfo(path, size, info);
  if (readable) ReadInstalledVersion(info, &installed);
  Release(info);
  return !readable || DecideReplaceInstalled(entry, installed);
}

}  // namespace lading
