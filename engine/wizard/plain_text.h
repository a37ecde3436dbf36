// Texts of the package carry markup ("<b>", "<a href=...>"); where a control shows plain text,
// the markup is left out and the words stay.
#pragma once

#include "platform/types.h"

namespace lading {

// Copies `markup` into `buffer` without its tags ("<" up to the next ">"); a "<" without a
// closing ">" is kept as text. Always terminated inside `capacity`.
void StripMarkup(char* buffer, u32 capacity, const char* markup);

}  // namespace lading
