#include "messages/setup_log.h"

#include "core/install_state.h"
#include "platform/file.h"
#include "platform/text.h"

namespace lading {

void OpenSetupLog() {
  if (gState.logPath[0]) gState.setupLog = CreateFileForWrite(gState.logPath);
}

void LogLine(const char* label, const char* text) {
  if (!IsValidFile(gState.setupLog)) return;
  // A failed write loses a line of the log, never the installation: the log only reports.
  WriteAll(gState.setupLog, label, TextLength(label));
  WriteAll(gState.setupLog, text, TextLength(text));
  WriteAll(gState.setupLog, "\r\n", 2);
}

void LogNumber(const char* label, i32 value) {
  char number[12];
  FormatDecimal(number, value, sizeof number);
  LogLine(label, number);
}

void CloseSetupLog() { CloseFile(&gState.setupLog); }

}  // namespace lading
