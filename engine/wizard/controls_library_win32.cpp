// uxtheme.dll exists from Windows XP on; everything here works without it.
#include <windows.h>
#include <commctrl.h>

#include "platform/library.h"
#include "wizard/controls_library.h"

namespace lading {
namespace {

typedef void(WINAPI* SetThemeAppPropertiesProc)(DWORD);
LibraryHandle gThemeLibrary;
SetThemeAppPropertiesProc gSetThemeAppProperties;

}  // namespace

void InitControlsLibrary() {
  gThemeLibrary = OpenLibrary("uxtheme.dll");
  gSetThemeAppProperties = reinterpret_cast<SetThemeAppPropertiesProc>(
      LibraryFunction(gThemeLibrary, "SetThemeAppProperties"));
  InitCommonControls();
}

void LimitVisualStyles() {
  if (gSetThemeAppProperties) gSetThemeAppProperties(1 /* STAP_ALLOW_NONCLIENT */);
}

void ReleaseControlsLibrary() {
  gSetThemeAppProperties = nullptr;
  CloseLibrary(&gThemeLibrary);
}

}  // namespace lading
