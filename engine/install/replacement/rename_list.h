// The Windows 9x rename list (WININIT.INI, section "Rename"): a line "NUL=<short path>" makes
// Windows delete that file at its next start.
#pragma once

#include "platform/types.h"

namespace lading {

// Key written first for a deletion, because WritePrivateProfileStringA merges equal keys and
// several "NUL" lines must be able to coexist; it is then patched to "NUL" in the file text.
constexpr char kRenamePlaceholderKey[] = "xyz";

// Finds the first "xyz=" directly followed by `shortSource` in `text` (length `size`) and
// overwrites "xyz" with "NUL". Returns false when there is no such place.
bool MarkDeletionInRenameList(char* text, u32 size, const char* shortSource);

}  // namespace lading
