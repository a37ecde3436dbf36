/*
 * Expands a link's target into a caller's buffer and picks the extension hint for the shell.
 */
#include "wizard/formatted_text/link_target.h"

#include "folders/folder_variables.h"
#include "platform/text.h"

namespace lading {

bool ExpandLinkTarget(char* buffer, const char* target) {
  u32 length = ExpandVariables(buffer, target, kLinkTargetCapacity);
  if (length == 0 || length >= kLinkTargetCapacity) {
    buffer[0] = 0;
    return false;
  }
  return true;
}

const char* DocumentExtensionHint(const char* target) {
  u32 length = TextLength(target);
  // A five-letter extension such as ".html" has no "." four from the end, so it falls back to
  // ".htm".
  if (length >= 4 && target[length - 4] == '.') return target + length - 4;
  return ".htm";
}

}  // namespace lading
