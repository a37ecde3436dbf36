// What the native ShowMessage recorded, for tests of the portable logic.
#pragma once

#include "platform/types.h"

namespace lading {

const char* LastShownMessage();
u32 LastShownStyle();
u32 ShownMessageCount();
void SetMessageAnswer(i32 answer);
void ForgetShownMessages();

}  // namespace lading
