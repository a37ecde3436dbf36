#include "wizard/page_loop.h"

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "formats/package_format.h"
#include "messages/messages.h"

namespace lading {
namespace {

bool ForcedPageActive() { return gState.forcedPage != kNoForcedPage; }

u32 WizardFlags() {
  if (!gState.currentRecord || gState.currentRecordSize < kLanguageRecordFixedSize) return 0;
  return ReadU32(gState.currentRecord + kWizardFlagsAt);
}

// Next leads to the finish page from a page that is not the progress page: a package without
// a progress page may ask for the installation to run here, before the finish page shows it.
void InstallBeforeFinishPage(const PageLoopSteps& steps, u16 pageShown) {
  if (PageAtPosition(gState.pagePosition) != kFinishPage || pageShown == kProgressPage) return;
  if (!(WizardFlags() & InstallWithoutProgressPage) || gState.outcomeCode != 0) return;
  // The end of the installation moves the loop to the first finish page of the sequence; the
  // loop is already at the finish page that Next led to, and stays there.
  i32 position = gState.pagePosition;
  steps.installSilently();
  gState.pagePosition = position;
}

}  // namespace

void RunPageLoop(const PageLoopSteps& steps) {
  for (;;) {
    u16 page = ForcedPageActive() ? gState.forcedPage : PageAtPosition(gState.pagePosition);
    if (page == kNoPage) break;  // an empty sequence has nothing to show
    gState.pageId = page;
    i32 result = steps.runPage(page);
    if (ForcedPageActive()) break;
    if (result == kPageNext) {
      ++gState.pagePosition;
      if (PageAtPosition(gState.pagePosition) == kNoPage) break;
      InstallBeforeFinishPage(steps, page);
    } else if (result == kPageBack) {
      if (gState.pagePosition > 0) --gState.pagePosition;
    } else {
      break;
    }
  }
  gState.pageId = -1;
}

u32 CompleteButtonMask(u32 mask) {
  if (ForcedPageActive()) mask |= kCancelWithoutQuestion;
  if (gState.pagePosition == 0) mask &= ~kBackButtonBit;
  return mask;
}

void ButtonBarCommand(i32 id) {
  constexpr i32 kCancel = 2, kCancelQuestion = 14, kCancelNotice = 15;
  if (id == kPageNext || id == kPageBack) {
    gState.pageResult = id;
  } else if (id == kCancel) {
    if (gState.buttonMask & kCancelWithoutQuestion) {
      gState.pageResult = kPageEnd;
    } else if (AskThenNotify(kCancelQuestion, kCancelNotice)) {
      gState.pageResult = kPageEnd;
      gState.installAborted = true;
    }
  }
}

}  // namespace lading
