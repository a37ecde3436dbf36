// The end of a run: the exit code, and the restart that the restart dialog's "restart now"
// asks for. The restart goes through the table of system calls, so a recorder stands in for
// ExitWindowsEx here; under Wine the real call would end every program of the prefix.
#include <gtest/gtest.h>

#include "core/install_state.h"
#include "platform/system_calls.h"
#include "startup/run_setup.h"

namespace {

int gRestarts;
bool gRestartNtFamily;

bool RecordRestart(bool ntFamily) {
  ++gRestarts;
  gRestartNtFamily = ntFamily;
  return true;
}

struct EndCase {
  const char* what;
  lading::i32 restartNeeded, outcome, result;
  bool ntFamily;
  lading::i32 exitCode;
  int restarts;
  bool installerCodes;  // /E
};

TEST(EndSetup, ExitCodesAndTheRestartThatWasAccepted) {
  const EndCase cases[] = {
      {"success", 0, 0, 0, true, 0, 0, false},
      {"failed installation gives its outcome", 0, 17, 0, true, 17, 0, false},
      {"damaged package keeps -1", 0, 0, -1, true, -1, 0, false},
      {"restart pending, answered later", 1, 0, 0, true, -2, 0, false},
      {"restart now on the NT family", 16, 0, 0, true, -2, 1, false},
      {"restart now on the 9x family", 16, 0, 0, false, -2, 1, false},
      {"/E: restart pending", 1, 0, 0, true, 3010, 0, true},
      {"/E: restart now", 16, 0, 0, true, 1641, 1, true},
      {"/E: failed installation", 0, 17, 0, true, 1603, 0, true},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    lading::ResetInstallState(&lading::gState);
    lading::gState.restartNeeded = c.restartNeeded;
    lading::gState.outcomeCode = c.outcome;
    lading::gState.ntFamily = c.ntFamily;
    lading::gState.installerExitCodes = c.installerCodes;
    gRestarts = 0;
    lading::gSystemCalls.restartSystem = RecordRestart;
    EXPECT_EQ(lading::EndSetup(c.result), c.exitCode);
    lading::RestoreSystemCalls();
    EXPECT_EQ(gRestarts, c.restarts);
    if (c.restarts) EXPECT_EQ(gRestartNtFamily, c.ntFamily);
  }
  lading::ResetInstallState(&lading::gState);
}

}  // namespace
