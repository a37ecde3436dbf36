// Fonts: the installed font is taken out of the running system and its value under the Fonts
// key is deleted, the way the setup entered it; the windows hear of it once, at the end.
#include "install/integration/font_registration.h"
#include "uninstall_run.h"

namespace lading {

void RemoveFontRegistration(UninstallRun* run, const char* path) {
  ForgetFont(path, run->ntFamily);
  run->fontsChanged = true;
}

}  // namespace lading
