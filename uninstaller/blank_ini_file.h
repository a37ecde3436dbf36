// An INI file that the removal of the setup's entries leaves without any section or key: the
// profile functions of Windows create a missing file when the setup writes an entry, but never
// delete one that has become empty, so such a file would be left behind by every product.
#pragma once

#include "platform/types.h"

namespace lading {

// The most that an INI file's text may take and still count as blank: a file that holds
// anything but blank space is never read further.
constexpr u32 kBlankIniLimit = 512;

// True when `text` (`size` bytes, the whole file) holds nothing but blanks, tabs and line
// breaks: no section, no key, no comment.
bool IsBlankIniText(const u8* text, u32 size);

}  // namespace lading
