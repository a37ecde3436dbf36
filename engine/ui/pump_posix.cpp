// Native builds have no windows and so no messages to process.
#include "ui/pump.h"

namespace lading {

void PumpMessages(bool) {}

}  // namespace lading
