#include <windows.h>

#include "messages/failure_report.h"

namespace lading {

u32 GetSystemMessageText(u32 errorCode, char* buffer, u32 capacity) {
  if (capacity == 0) return 0;
  buffer[0] = 0;
  // No inserts: a system text with "%1" would otherwise make FormatMessageA read arguments
  // that were never passed. Language 0 lets the system choose the user's language.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           errorCode, 0, buffer, capacity, nullptr);
  if (n == 0 || n >= capacity) {
    buffer[0] = 0;
    return 0;
  }
  buffer[n] = 0;
  return n;
}

}  // namespace lading
