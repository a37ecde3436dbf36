/*
 * Records outcomes and the file a failure names in gState, and detects cancellation.
 */
#include "core/outcome.h"

#include "platform/text.h"
#include "core/install_state.h"

namespace lading {

void SetOutcome(i32 outcome, const char* path) {
  gState.outcomeCode = outcome;
  if (path) NameCurrentFile(path);
}

bool UserCancelled() {
  constexpr i32 kPageCancelled = 2;
  return gState.pageResult == kPageCancelled || gState.outcomeCode == kOutcomeCancelled;
}

void NameCurrentFile(const char* path) {
  // Copies nothing when there is no buffer yet, or when the path is already that buffer.
  if (gState.currentFilePath && path != gState.currentFilePath)
    CopyText(gState.currentFilePath, path, kPathCapacity);
}

}  // namespace lading
