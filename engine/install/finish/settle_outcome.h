// The end of an installation as the finish page states it, for runs with and without one.
#pragma once

namespace lading {

// On entry the installation has ended (or never started). On exit a file that could not be put
// in place has made the outcome 22, the package's restart request (text 6.9) has set
// restartNeeded, and a failed installation asks for no restart.
void SettleOutcome();

}  // namespace lading
