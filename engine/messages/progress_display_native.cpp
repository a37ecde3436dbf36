// Native builds have no progress page to draw on.
#include "messages/progress_display.h"

namespace lading {

void ShowPercentOnPage(void*, u32) {}
void ShowFileOnPage(void*, const char*) {}

}  // namespace lading
