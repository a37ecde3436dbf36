#include "install/finish/settle_outcome.h"

#include "core/install_state.h"
#include "core/outcome.h"
#include "messages/text_table.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"

namespace lading {
namespace {

constexpr i32 kFinishSection = 6, kRestartRequest = 9;

bool AnyFileNotReplaced() {
  FileTableWalk walk = WalkCurrentFileTable();
  while (const u8* entry = NextFileEntry(&walk))
    if (FileEntryStatus(entry) == StatusFailed) return true;
  return false;
}

}  // namespace

void SettleOutcome() {
  // A file that could not be put in place leaves the product incomplete, whatever the loop
  // reported.
  if (gState.outcomeCode == kOutcomeSuccess && AnyFileNotReplaced())
    gState.outcomeCode = kOutcomeAccessDenied;
  if (GetText(kFinishSection, kRestartRequest)[0]) gState.restartNeeded = 1;
  if (gState.outcomeCode != kOutcomeSuccess) gState.restartNeeded = 0;
}

}  // namespace lading
