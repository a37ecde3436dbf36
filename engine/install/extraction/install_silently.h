// A whole installation without pages: for silent setups, and for packages that install
// without a progress page.
#pragma once

#include "platform/types.h"

namespace lading {

// Runs StartInstallation, then ExtractNextStep until it reports no more work, processing the
// thread's waiting messages after every step, then FinishInstallation. Returns at once when
// StartInstallation fails. A cancellation (a WM_QUIT taken while copying) ends the
// installation with outcome 15, so that FinishInstallation discards what waits instead of
// completing it. The outcome stays in gState.outcomeCode.
void InstallSilently();

}  // namespace lading
