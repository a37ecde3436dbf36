#include "messages/failure_report.h"

#include "platform/text.h"
#include "core/install_state.h"
#include "messages/messages.h"
#include "messages/text_table.h"

namespace lading {
namespace {

constexpr i32 kFinishSection = 6;
constexpr i32 kFailureReportText = 5;  // text 6.5: the report around the reason's "%s"
// FormatMessageA is asked for no more than this; the path and ": " fit beside it.
constexpr u32 kSystemTextCapacity = 500;

void ComposeReason(char* reason, u32 capacity) {
  const char* path = gState.currentFilePath ? gState.currentFilePath : "";
  char message[kMessageCapacity];
  reason[0] = 0;
  switch (gState.outcomeCode) {
    case kOutcomeWindowsError: {
      // The ": " stands even without a path, so the reason reads the same in every case.
      CopyText(reason, path, capacity);
      AppendText(reason, ": ", capacity);
      GetSystemMessageText(gState.systemErrorCode, message, kSystemTextCapacity);
      AppendText(reason, message, capacity);
      break;
    }
    case kOutcomeInvalidData: {
      CopyText(reason, path, capacity);
      if (path[0]) AppendText(reason, ": ", capacity);
      FormatFileMessage(message, kOutcomeInvalidData);
      AppendText(reason, message, capacity);
      if (gState.dataErrorCode != 0) {
        char code[12];
        FormatHex(code, gState.dataErrorCode, 4, sizeof code);
        AppendText(reason, " (error ", capacity);
        AppendText(reason, code, capacity);
        AppendText(reason, ")", capacity);
      }
      break;
    }
    default:
      FormatFileMessage(message, gState.outcomeCode);
      CopyText(reason, message, capacity);
      break;
  }
}

}  // namespace

const char* ComposeFailureReport(char* buffer) {
  char* finalText = buffer;
  char* reason = buffer + kFailureReasonAt;
  const u32 half = kFailureReportSize - kFailureReasonAt;
  reason[0] = 0;
  if (gState.outcomeCode == kOutcomeCancelled) {
    CopyText(finalText, GetText(kMessageSection, kOutcomeCancelled), half);
    return finalText;
  }
  ComposeReason(reason, half);
  FormatWithText(finalText, half, GetText(kFinishSection, kFailureReportText), reason);
  return finalText;
}

}  // namespace lading
