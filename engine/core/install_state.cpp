/*
 * Defines the process-wide InstallState and the reset that gives it its start state.
 */
#include "core/install_state.h"

#include <string.h>

namespace lading {

InstallState gState;

void ResetInstallState(InstallState* state) {
  // Zero everything first, so only the nonzero defaults follow.
  memset(state, 0, sizeof(*state));
  state->currentLanguage = -1;
  state->launchApplication = true;
  state->forcedPage = 0xFFFF;
  state->pageId = -1;
  state->sourceFile = InvalidFile();
  state->setupLog = InvalidFile();
}

}  // namespace lading
