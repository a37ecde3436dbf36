// Checks of the records the loader keeps. A record passes only when every offset it holds
// points inside it and every text it names ends inside it; code that later turns those offsets
// into addresses can then rely on them.
#pragma once

#include "platform/types.h"

namespace lading {

// True when `offset` names a NUL-terminated text that ends inside the `size` bytes.
bool IsTextInside(const u8* record, u32 size, u32 offset);

bool CheckSettingsRecord(const u8* settings, u32 size);
bool CheckLanguageRecord(const u8* record, u32 size);
bool CheckFileTable(const u8* table, u32 size);

}  // namespace lading
