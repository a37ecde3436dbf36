// This engine makes no shortcuts, so none is logged.
#include "install/integration/shortcuts.h"

namespace lading {

void CreateShortcuts(FileHandle) {}

}  // namespace lading
