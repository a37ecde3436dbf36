// The fields of the package's settings and language records that installation reads. Each
// read is checked against the record it lies in: a field beyond the record reads as 0, and a
// text whose offset is 0, lies outside the record or has no terminator inside it reads as
// absent (null).
#pragma once

#include "platform/types.h"

namespace lading {
namespace language_field {

constexpr u32 kFlagsAt = 0x00;  // u16
constexpr u32 kProductNameAt = 0x10;
constexpr u32 kFolderKeyRootAt = 0x28;
constexpr u32 kFolderKeyAt = 0x2c;
constexpr u32 kFolderValueAt = 0x30;
constexpr u32 kFolderIniFileAt = 0x38;
constexpr u32 kFolderIniSectionAt = 0x3c;
constexpr u32 kFolderIniKeyAt = 0x40;

// languageFlags bits.
constexpr u16 FullSizeSpaceCheck = 0x0001;
constexpr u16 RecordFolderInRegistry = 0x0004;
constexpr u16 RecordFolderInIni = 0x0008;
constexpr u16 ReuseUninstaller = 0x0010;
constexpr u16 RegisterForRemoval = 0x0020;

}  // namespace language_field

namespace settings_field {

constexpr u32 kFlagsAt = 0;
constexpr u32 kRequiredFileAt = 108;

constexpr u32 RemoveOtherLanguages = 0x1;

}  // namespace settings_field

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
