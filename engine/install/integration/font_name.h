// The full name of a TrueType font, which names its value under the Fonts key
// ("<full name> (TrueType)"). Read the same way the setup read it when it installed the font,
// so that the uninstaller finds the same value.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kFontNameCapacity = 520;

// From the font file's bytes: the last Macintosh (platform 1) name record with name id 4.
// Writes it terminated (cut to fit) into `name`; empty when there is none. Every table
// offset is checked against `size`; at most 40 table records are looked at.
void ReadTrueTypeFullName(const u8* font, u32 size, char* name, u32 capacity);

}  // namespace lading
