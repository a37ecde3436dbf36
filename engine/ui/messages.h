// Message boxes with the setup caption (text 7.0) and the conventions of questions and notices.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kNoticeStyle = 0x40;    // MB_ICONINFORMATION
constexpr u32 kQuestionStyle = 0x24;  // MB_YESNO | MB_ICONQUESTION
constexpr i32 kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7;

// Shows `text` in a message box owned by the wizard frame, else the main window, else none;
// returns the button pressed.
i32 ShowMessage(const char* text, u32 style);

// True when the action may go on: asks text `questionIndex` of section 7 (an empty text counts
// as Yes), then shows text `noticeIndex` as a notice when that index is not 0 and its text is
// not empty.
bool AskThenNotify(i32 questionIndex, i32 noticeIndex);

}  // namespace lading
