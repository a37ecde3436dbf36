// report_os_class: exits with the osClass value the engine derives from the Windows version
// that Wine reports for this program (set per program under AppDefaults).
#include "startup/windows_version.h"

int main() {
  lading::WindowsVersion v = lading::DetectWindowsVersion();
  return static_cast<int>(v.osClass | (v.ntFamily ? 1 : 0) | (v.isNT4 ? 2 : 0));
}
