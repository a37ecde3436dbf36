// The current language's texts, by section and index.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kTextSections = 13;
// Offset of the 13 section offsets inside a LanguageRecord.
constexpr u32 kSectionOffsetsAt = 0x56;

// Text `index` of `section` in the current language; the shared empty text when the section
// or index does not exist or the strings run past the end of the record. Never null.
const char* GetText(i32 section, i32 index);

// The same lookup in a given language record of `recordSize` bytes.
const char* GetTextIn(const u8* record, u32 recordSize, i32 section, i32 index);

}  // namespace lading
