// Shortcuts come with their own change; until then no shortcut is made or logged.
#include "install/shortcuts.h"

namespace lading {

void CreateShortcuts(FileHandle) {}

}  // namespace lading
