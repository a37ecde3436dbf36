/*
 * Fills an OSVERSIONINFOA, whose size field must be set first, and passes its platform, major and
 * minor to ClassifyWindows.
 */
#include <windows.h>

#include "startup/windows_version.h"

namespace lading {

WindowsVersion DetectWindowsVersion() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return WindowsVersion{PlatformWin95, false, false};
  return ClassifyWindows(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
}

}  // namespace lading
