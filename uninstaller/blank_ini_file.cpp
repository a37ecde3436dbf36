#include "blank_ini_file.h"

namespace lading {

// On entry `text` points to `size` readable bytes (none when `size` is 0). A file longer than
// kBlankIniLimit is never blank: the caller reads no more than that.
bool IsBlankIniText(const u8* text, u32 size) {
  if (size > kBlankIniLimit) return false;
  for (u32 i = 0; i < size; ++i) {
    u8 c = text[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

}  // namespace lading
