// What the native ReplaceAtRestart was asked, for tests of the logic that calls it. Native
// builds have no restart of Windows: a request is recorded and answered as the tests say
// (accepted by default).
#pragma once

#include "platform/types.h"

namespace lading {

u32 RestartRequestCount();
// The target ("" for a deletion) and source of the last request.
const char* LastRestartTarget();
const char* LastRestartSource();
void SetRestartAnswer(bool accepted);
void ForgetRestartRequests();

}  // namespace lading
