// The one way a wizard text reaches a control: its markup left out of the words, and in a
// rich edit control applied to them as bold, italic, underlined, struck, sized, coloured and
// linked runs.
#pragma once

#include "platform/types.h"

namespace lading {

// Shows `text` in `control` (an HWND; nothing for null).
void SetFormattedText(void* control, const char* text);

}  // namespace lading
