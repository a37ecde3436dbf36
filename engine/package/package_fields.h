// The fields of the package's settings and language records that installation reads. Each
// read is checked against the record it lies in: a field beyond the record reads as 0, and a
// text whose offset is 0, lies outside the record or has no terminator inside it reads as
// absent (null).
// The field offsets and flags are those of formats/package_format.h.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// A u32 field of a record of `size` bytes; 0 when it does not lie wholly inside.
u32 RecordNumber(const u8* record, u32 size, u32 fieldAt);
// The text whose offset is stored at `fieldAt`; null when absent.
const char* RecordTextField(const u8* record, u32 size, u32 fieldAt);

// The current language's flags and texts.
u16 CurrentLanguageFlags();
const char* CurrentLanguageText(u32 fieldAt);
u32 CurrentLanguageNumber(u32 fieldAt);

// The settings record's flags and texts.
u32 SettingsFlags();
const char* SettingsText(u32 fieldAt);

}  // namespace lading
