#include "startup/run_setup.h"

namespace lading {

i32 RunSetup(void* instance, const char* commandLine, i32 showCommand) {
  // No package reader yet: every run ends as a setup file without a package does.
  return -1;
}

}  // namespace lading
