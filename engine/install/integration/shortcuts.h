#pragma once

#include "platform/file.h"

namespace lading {

// Makes the shortcuts that the entries of the current file table ask for; with an open
// uninstall log (`log` valid) it appends the shortcut section to it. Returns how writing the
// log went (Written when there is no log).
WriteResult CreateShortcuts(FileHandle log);

}  // namespace lading
