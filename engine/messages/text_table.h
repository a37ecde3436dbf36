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

// Packed strings: NUL-terminated strings back to back from `at` inside a block of `blockSize`
// bytes (text sections, the strings of a file entry). Returns string `index`, or the shared
// empty text when it, or one before it, is not terminated inside the block.
const char* FindPackedString(const u8* block, u32 blockSize, u32 at, u32 index);

// A page title as the banner shows it: a title that starts with "<" carries its own markup and
// is kept; any other is made bold ("<b>" title "</b>"). An empty title stays empty.
// Always terminated inside `capacity`.
void FormatPageTitle(char* buffer, u32 capacity, const char* title);

}  // namespace lading
