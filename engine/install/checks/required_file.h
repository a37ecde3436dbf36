// The file that must exist on the system before the product may be installed.
#pragma once

#include "platform/types.h"

namespace lading {

// True when the package names no required file, or something matches its expanded text, or
// the check already passed (requiredFileChecked).
bool CheckRequiredFile();

}  // namespace lading
