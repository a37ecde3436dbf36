// Native builds have no system message table; a Windows error is named by its number, which
// lets tests see where the system's text goes in the report.
#include "platform/text.h"
#include "messages/failure_report.h"

namespace lading {

u32 GetSystemMessageText(u32 errorCode, char* buffer, u32 capacity) {
  if (capacity == 0) return 0;
  CopyText(buffer, "system error ", capacity);
  char number[12];
  FormatDecimal(number, static_cast<i32>(errorCode), sizeof number);
  AppendText(buffer, number, capacity);
  return TextLength(buffer);
}

}  // namespace lading
