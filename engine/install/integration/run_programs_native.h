// What the native stand-ins of RunProgram and DeleteRunFile were asked to do, for tests of
// the portable logic: one line per call.
#pragma once

namespace lading {

// "run PROGRAM|ARGUMENTS|wait" (or "|nowait") and "delete PATH", each line ended by "\n".
const char* RunRecord();
void ForgetRunRecord();

}  // namespace lading
