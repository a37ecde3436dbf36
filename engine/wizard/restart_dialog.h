// The question whether Windows may restart now, after an installation that needs it.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kRestartNow = 1;
constexpr i32 kRestartLater = 2;

// Shows the restart question over the wizard frame; returns the button pressed.
i32 RunRestartDialog();

}  // namespace lading
