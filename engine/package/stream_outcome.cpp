#include "package/decompress.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/outcome.h"

namespace lading {

// On entry `result` is a non-zero StreamResult. On exit currentFilePath names the file the
// failure concerns (the output for a write failure, else the input; empty when that name is
// not given) and the OutcomeCode to report is returned.
i32 StreamErrorOutcome(i32 result, const char* inputName, const char* outputName) {
  i32 outcome;
  const char* named = inputName;
  switch (result) {
    case StreamNoMemory:
      outcome = kOutcomeNoMemory;
      break;
    case StreamReadError:
      outcome = kOutcomeUnreadable;
      break;
    case StreamWriteError:
      outcome = kOutcomeCannotWrite;
      named = outputName;
      break;
    default:
      outcome = kOutcomeInvalidData;
      break;
  }
  if (gState.currentFilePath) CopyText(gState.currentFilePath, named ? named : "", kPathCapacity);
  return outcome;
}

}  // namespace lading
