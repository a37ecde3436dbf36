// This engine starts no program or document after the installation.
#include "install/integration/run_programs.h"

namespace lading {

void RunAfterInstall(RunPhase, u32, u32) {}

}  // namespace lading
