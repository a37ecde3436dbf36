#include <windows.h>

#include "messages/failure_report.h"
#include "platform/text.h"

namespace lading {

u32 GetSystemMessageText(u32 errorCode, char* buffer, u32 capacity) {
  if (capacity == 0) return 0;
  buffer[0] = 0;
  // No inserts: a system text with "%1" would otherwise make FormatMessageA read arguments
  // that were never passed. Language 0 lets the system choose the user's language.
  // FormatMessageA fails outright when the text does not fit, so it writes into a buffer
  // large enough for any system text, and the text is then cut to the caller's capacity.
  char text[1024];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           errorCode, 0, text, sizeof text, nullptr);
  if (n == 0 || n >= sizeof text) return 0;
  text[n] = 0;
  return CopyText(buffer, text, capacity);
}

}  // namespace lading
