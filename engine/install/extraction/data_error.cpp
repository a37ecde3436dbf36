#include "install/extraction/data_error.h"

#include "core/outcome.h"
#include "platform/memory.h"
#include "core/install_state.h"
#include "messages/messages.h"
#include "messages/text_table.h"

namespace lading {

bool AskDataError() {
  if (gState.ignoreDataErrors) return true;
  // The question is asked in silent installations too. A package with no text for it has
  // switched the question off; a damaged file is then refused, never installed unasked.
  const char* question = GetText(kMessageSection, kDataErrorQuestion);
  char* buffer = question[0] ? static_cast<char*>(Allocate(kMessageCapacity)) : nullptr;
  bool accepted = false;
  if (buffer) {
    FormatWithText(buffer, kMessageCapacity, question, gState.workPath);
    // No is the default: Enter, or an unattended run, never installs a damaged file.
    accepted = ShowMessage(buffer, kQuestionStyle | kNoByDefault) == kAnswerYes;
    Release(buffer);
  }
  if (!accepted) SetOutcome(kOutcomeChecksumError, gState.workPath);
  return accepted;
}

}  // namespace lading
