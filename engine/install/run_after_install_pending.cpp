// Running the entries' programs and documents comes with its own change; until then nothing
// is started after the installation.
#include "install/run_programs.h"

namespace lading {

void RunAfterInstall(u32, u32, u32) {}

}  // namespace lading
