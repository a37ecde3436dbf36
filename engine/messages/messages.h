// Message boxes with the setup caption (text 7.0) and the conventions of questions and notices.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kNoticeStyle = 0x40;    // MB_ICONINFORMATION
constexpr u32 kQuestionStyle = 0x24;  // MB_YESNO | MB_ICONQUESTION
constexpr u32 kNoByDefault = 0x100;   // MB_DEFBUTTON2: No is the default button
constexpr i32 kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7;

// Section 7 holds the captions, questions and error messages.
constexpr i32 kMessageSection = 7;
// Room of a formatted message, the most wsprintfA ever writes.
constexpr u32 kMessageCapacity = 1024;

// Shows `text` in a message box owned by the wizard frame, else the main window, else none;
// returns the button pressed. An unattended run shows nothing: the text goes to the setup log
// and the answer is UnattendedAnswer(style).
i32 ShowMessage(const char* text, u32 style);
// The message box itself (messages_win32.cpp; recorded for tests in native builds).
i32 ShowMessageBox(const char* text, u32 style);

// The answer nobody gives in an unattended run: No where No is the default button (keep the
// newer file, refuse a damaged one), Cancel where only a person can act (insert a disc),
// otherwise the first button (Yes, OK).
i32 UnattendedAnswer(u32 style);

// True when the action may go on: asks message `questionIndex` (skipped when empty, counting
// as Yes), then shows message `noticeIndex` as a notice when it is not 0 and not empty.
bool AskThenNotify(i32 questionIndex, i32 noticeIndex);

// Writes message `index` into `buffer` (kMessageCapacity bytes), its "%s" replaced by the
// current file path. Nothing else in the text is a placeholder.
void FormatFileMessage(char* buffer, i32 index);

// Copies `format` into `buffer` with its first "%s" replaced by `value`; every other character,
// "%d" and "%%" included, is copied as it stands. Always terminated inside `capacity`.
void FormatWithText(char* buffer, u32 capacity, const char* format, const char* value);

// The same with the first "%d" of `format` replaced by the decimal form of `value`.
void FormatWithNumber(char* buffer, u32 capacity, const char* format, i32 value);

}  // namespace lading
