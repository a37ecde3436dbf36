#include "install/extraction/install_silently.h"

#include "install/extraction/extract_next_step.h"
#include "install/finish/finish_installation.h"
#include "install/checks/start_installation.h"
#include "core/install_state.h"
#include "core/outcome.h"
#include "messages/pump.h"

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
  if (gState.pageResult == kPageCancelled && gState.outcomeCode == kOutcomeSuccess) {
    gState.outcomeCode = kOutcomeCancelled;
    gState.installAborted = true;
  }
  FinishInstallation();
}

}  // namespace lading
