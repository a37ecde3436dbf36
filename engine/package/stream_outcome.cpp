#include "package/decompress.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {

// On entry `result` is a non-zero StreamResult. On exit currentFilePath names the file the
// failure concerns (the output for a write failure, else the input; empty when that name is
// not given) and the OutcomeCode to report is returned.
i32 StreamErrorOutcome(i32 result, const char* inputName, const char* outputName) {
  i32 outcome;
  const char* named = inputName;
  switch (result) {
    case StreamNoMemory:
      outcome = 12;
      break;
    case StreamReadError:
      outcome = 18;
      break;
    case StreamWriteError:
      outcome = 19;
      named = outputName;
      break;
    default:
      outcome = 31;
      break;
  }
  if (gState.currentFilePath) CopyText(gState.currentFilePath, named ? named : "", kPathCapacity);
  return outcome;
}

}  // namespace lading
