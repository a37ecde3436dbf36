#pragma once

#include "platform/file.h"

namespace lading {

// Makes the shortcuts that the entries ask for; with an open uninstall log (`log` valid) it
// appends the shortcut section to it.
void CreateShortcuts(FileHandle log);

}  // namespace lading
