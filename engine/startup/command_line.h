// The setup program's switches: /A /B<n> /DEL /F /N /R /S <path> /V, any case, "-" or "/";
// and the unattended ones, letters that no other switch uses: /Q (quiet), /P (passive),
// /E (installer exit codes), /I <folder>, /L <log file>. docs/unattended.md describes them.
#pragma once

#include "platform/types.h"
#include "core/install_state.h"

namespace lading {

// Fills the switch members of `state` from the text Windows passes after the program name.
// Never fails; parsing stops at the first token that is not a switch.
void ParseCommandLine(InstallState* state, const char* text);

// Reads one argument (quoted, or up to the next blank) into `buffer`, storing at most
// capacity - 1 characters and always terminating it; returns the position after it.
const char* ReadQuotedArgument(const char* text, char* buffer, u32 capacity);

}  // namespace lading
