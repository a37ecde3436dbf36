// The rename list of Windows 95, 98 and Me (section "Rename" of WININIT.INI): a line
// "NUL=<short path>" deletes that file at the next start of Windows. Because the profile API
// keeps one value per key, and several files may wait under "NUL", each line is first written
// under the placeholder key "xyz" and the key is then renamed in the file's text.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr char kRenamePlaceholderKey[] = "xyz";

// In `text` (`length` bytes, not necessarily terminated) finds the first "xyz=" that is
// directly followed by `shortPath` (letters compared without case) and overwrites that "xyz"
// with "NUL". False when there is no such line.
bool MarkDeleteLine(char* text, u32 length, const char* shortPath);

}  // namespace lading
