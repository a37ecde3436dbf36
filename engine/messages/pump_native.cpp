// Native builds have no windows and so no messages to process.
#include "messages/pump.h"

namespace lading {

void PumpMessages(bool) {}

}  // namespace lading
