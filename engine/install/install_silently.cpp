#include "install/install_silently.h"

#include "install/extract_next_step.h"
#include "install/finish_installation.h"
#include "install/start_installation.h"
#include "startup/install_state.h"
#include "ui/pump.h"

namespace lading {
namespace {

constexpr i32 kPageCancelled = 2;

}  // namespace

void InstallSilently() {
  if (!StartInstallation()) return;
  while (ExtractNextStep() != 0) PumpMessages(false);
  // The loop stops on a cancellation without an outcome of its own; the progress page would
  // report it. Without a page, finishing with outcome 0 would complete and record a partial
  // installation as if it had succeeded.
  if (gState.pageResult == kPageCancelled && gState.outcomeCode == 0) {
    gState.outcomeCode = kOutcomeCancelled;
    gState.installAborted = true;
  }
  FinishInstallation();
}

}  // namespace lading
