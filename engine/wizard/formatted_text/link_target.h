// What a click on a link opens: its target with folder variables expanded, and the extension
// that tells the shell what kind of document it is.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kLinkTargetCapacity = 500;

// Expands the folder variables of `target` into `buffer` (kLinkTargetCapacity bytes). False,
// with `buffer` empty, when the result is empty or does not fit: a cut path can name another
// file.
bool ExpandLinkTarget(char* buffer, const char* target);

// The target's last four characters when they begin with "." (".txt"), else ".htm": a target
// without an extension of its own is taken for a web address.
const char* DocumentExtensionHint(const char* target);

}  // namespace lading
