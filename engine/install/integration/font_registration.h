// Fonts made known to Windows: the font resource added to the running system, and a value
// under the Fonts key of the Windows family, named "<full name> (TrueType)", whose data is the
// file's name without folder. Shared by the setup, which adds fonts, and the uninstaller.
#pragma once

#include "install/integration/font_name.h"

namespace lading {

constexpr char kTrueTypeSuffix[] = " (TrueType)";
constexpr u32 kFontValueCapacity = kFontNameCapacity + sizeof kTrueTypeSuffix;

// The value name of the font file at `path` into `name` (kFontValueCapacity bytes); empty when
// the file holds no full name or cannot be read.
void ReadFontValueName(const char* path, char* name);

// Adds the font file at `path` to the running system and enters it under the Fonts key (which
// is opened, never created). Every window hears of the change.
void RegisterFont(const char* path, bool ntFamily);

// Takes the font file at `path` out of the running system and deletes its value under the
// Fonts key when that still names this file: another font file may have taken the name since.
// Announces nothing; the caller tells the windows once it is done.
void ForgetFont(const char* path, bool ntFamily);

}  // namespace lading
