#pragma once

namespace lading {

// Moves `source` onto `target` at the next start of Windows, or deletes `source` then when
// `target` is null. True when Windows accepted the request.
bool ReplaceAtRestart(const char* target, const char* source);

}  // namespace lading
