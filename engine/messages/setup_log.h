// The setup log of /L: a plain text file, one line per event ("installed: C:\...\x.dll"),
// for administrators who install without watching. Nothing is written without /L.
#pragma once

#include "platform/types.h"

namespace lading {

// Creates (or empties) the file gState.logPath names, when it names one; the run goes on
// without a log when the file cannot be created.
void OpenSetupLog();

// Appends `label`, `text` and a line end while the log is open.
void LogLine(const char* label, const char* text);

// The same with a decimal number as the text.
void LogNumber(const char* label, i32 value);

void CloseSetupLog();

}  // namespace lading
