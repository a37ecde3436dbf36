// uxtheme.dll exists from Windows XP on; everything here works without it.
#include <windows.h>
#include <commctrl.h>

#include "platform/system_library.h"
#include "wizard/controls_library.h"

namespace lading {
namespace {

typedef void(WINAPI* SetThemeAppPropertiesProc)(DWORD);
HMODULE gThemeLibrary;
SetThemeAppPropertiesProc gSetThemeAppProperties;

}  // namespace

void InitControlsLibrary() {
  gThemeLibrary = static_cast<HMODULE>(LoadSystemLibrary("uxtheme.dll"));
  if (gThemeLibrary) {
    gSetThemeAppProperties = reinterpret_cast<SetThemeAppPropertiesProc>(
        reinterpret_cast<void*>(GetProcAddress(gThemeLibrary, "SetThemeAppProperties")));
  }
  InitCommonControls();
}

void LimitVisualStyles() {
  if (gSetThemeAppProperties) gSetThemeAppProperties(1 /* STAP_ALLOW_NONCLIENT */);
}

void ReleaseControlsLibrary() {
  gSetThemeAppProperties = nullptr;
  if (gThemeLibrary) FreeLibrary(gThemeLibrary);
  gThemeLibrary = nullptr;
}

}  // namespace lading
