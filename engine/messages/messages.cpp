// Questions, notices and file messages: the portable part of the message conventions.
#include "messages/messages.h"

#include "platform/text.h"
#include "core/install_state.h"
#include "messages/setup_log.h"
#include "messages/text_table.h"

namespace lading {

i32 UnattendedAnswer(u32 style) {
  constexpr u32 kButtons = 0xF, kOkCancel = 1, kYesNo = 4;
  if ((style & kButtons) == kOkCancel) return kAnswerCancel;
  if ((style & kButtons) != kYesNo) return kAnswerOk;
  return (style & kNoByDefault) ? kAnswerNo : kAnswerYes;
}

i32 ShowMessage(const char* text, u32 style) {
  if (gState.unattendedMode == kInteractive) return ShowMessageBox(text, style);
  i32 answer = UnattendedAnswer(style);
  LogLine(answer == kAnswerYes   ? "yes: "
          : answer == kAnswerNo  ? "no: "
          : answer == kAnswerCancel ? "cancel: "
                                 : "message: ",
          text);
  return answer;
}

bool AskThenNotify(i32 questionIndex, i32 noticeIndex) {
  const char* question = GetText(kMessageSection, questionIndex);
  if (question[0] && ShowMessage(question, kQuestionStyle) != kAnswerYes) return false;
  if (noticeIndex != 0) {
    const char* notice = GetText(kMessageSection, noticeIndex);
    if (notice[0]) ShowMessage(notice, kNoticeStyle);
  }
  return true;
}

namespace {

// `format` with its first `marker` ('s' for "%s", 'd' for "%d") replaced by `value`.
void ReplaceFirst(char* buffer, u32 capacity, const char* format, char marker, const char* value) {
  if (capacity == 0) return;
  // The texts come from the package, so they are never handed to a printf-style formatter:
  // a stray "%d" or a second "%s" would read arguments that were never passed.
  u32 used = 0;
  bool replaced = false;
  for (const char* at = format; *at && used + 1 < capacity; ++at) {
    if (!replaced && at[0] == '%' && at[1] == marker) {
      buffer[used] = 0;
      AppendText(buffer, value, capacity);
      used += TextLength(buffer + used);
      replaced = true;
      ++at;
      continue;
    }
    buffer[used++] = *at;
  }
  buffer[used] = 0;
}

}  // namespace

void FormatWithText(char* buffer, u32 capacity, const char* format, const char* value) {
  ReplaceFirst(buffer, capacity, format, 's', value);
}

void FormatWithNumber(char* buffer, u32 capacity, const char* format, i32 value) {
  char number[12];
  FormatDecimal(number, value, sizeof number);
  ReplaceFirst(buffer, capacity, format, 'd', number);
}

void FormatFileMessage(char* buffer, i32 index) {
  const char* path = gState.currentFilePath ? gState.currentFilePath : "";
  FormatWithText(buffer, kMessageCapacity, GetText(kMessageSection, index), path);
}

}  // namespace lading
