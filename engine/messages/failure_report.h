// The finish page's report of a failed installation, composed from OutcomeCode.
#pragma once

#include "core/outcome.h"
#include "platform/types.h"

namespace lading {

// The report buffer: the lower half receives the final text, the upper half the reason.
constexpr u32 kFailureReportSize = 2048;
constexpr u32 kFailureReasonAt = kFailureReportSize / 2;

// Composes the report of `gState.outcomeCode` in `buffer` (kFailureReportSize bytes) and
// returns the final text, which starts at `buffer`. Both halves stay terminated inside their
// 1024 bytes however long the path, the messages or the system's text are.
const char* ComposeFailureReport(char* buffer);

// The system's own text for a Windows error code, at most `capacity` - 1 characters (the text
// is cut, never overrun). Returns the length; 0 when the system has no text for it.
u32 GetSystemMessageText(u32 errorCode, char* buffer, u32 capacity);

}  // namespace lading
