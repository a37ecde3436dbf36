#include "startup/windows_version.h"

namespace lading {

WindowsVersion ClassifyWindows(u32 platformId, u32 major, u32 minor) {
  WindowsVersion v = {PlatformWin95, false, false};
  if (platformId == kPlatformWin9x) {
    if (major > 4 || (major == 4 && minor >= 90)) v.osClass = PlatformWinMe;
    else if (major == 4 && minor >= 1) v.osClass = PlatformWin98;
  } else if (platformId == kPlatformNT) {
    v.ntFamily = true;
    v.isNT4 = major == 4;
    v.osClass = PlatformNT4;
    // Every NT 5.0-style minor version 0 (Windows 2000, and also Vista's 6.0) counts as 2000.
    if (major >= 5) v.osClass = minor == 0 ? PlatformWin2000 : PlatformWinXP;
  }
  return v;
}

}  // namespace lading
