/*
 * Records each ReplaceAtRestart call in file-local state instead of asking Windows, so tests can
 * read the request count and last paths and choose the answer; ForgetRestartRequests restores the
 * empty, accepting start.
 */
#include "install/replacement/replace_at_restart.h"
#include "install/replacement/replace_at_restart_native.h"

#include "platform/text.h"

namespace lading {
namespace {
char gTarget[kPathCapacity];
char gSource[kPathCapacity];
u32 gRequests;
bool gAccepted = true;
}  // namespace

bool ReplaceAtRestart(const char* target, const char* source) {
  CopyText(gTarget, target ? target : "", sizeof gTarget);
  CopyText(gSource, source, sizeof gSource);
  // The count and paths are kept even when the set answer refuses.
  ++gRequests;
  return gAccepted;
}

u32 RestartRequestCount() { return gRequests; }
const char* LastRestartTarget() { return gTarget; }
const char* LastRestartSource() { return gSource; }
void SetRestartAnswer(bool accepted) { gAccepted = accepted; }
void ForgetRestartRequests() {
  gTarget[0] = 0;
  gSource[0] = 0;
  gRequests = 0;
  gAccepted = true;
}

}  // namespace lading
