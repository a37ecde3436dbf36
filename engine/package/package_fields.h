// The fields of the package's settings and language records that installation reads. Each
// read is checked against the record it lies in: a field beyond the record reads as 0, and a
// text whose offset is 0, lies outside the record or has no terminator inside it reads as
// absent (null).
// The numbers are those of package/format.h; the names here are the ones installation uses.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {
namespace language_field {

constexpr u32 kFlagsAt = kLanguageFlagsAt;  // u16
constexpr u32 kProductNameAt = kProductNameOffsetAt;
constexpr u32 kFolderKeyRootAt = lading::kFolderKeyRootAt;
constexpr u32 kFolderKeyAt = kFolderKeyOffsetAt;
constexpr u32 kFolderValueAt = kFolderValueOffsetAt;
constexpr u32 kFolderIniFileAt = kFolderIniFileOffsetAt;
constexpr u32 kFolderIniSectionAt = kFolderIniSectionOffsetAt;
constexpr u32 kFolderIniKeyAt = kFolderIniKeyOffsetAt;

// languageFlags bits.
constexpr u16 FullSizeSpaceCheck = lading::FullSizeSpaceCheck;
constexpr u16 RecordFolderInRegistry = lading::RecordFolderInRegistry;
constexpr u16 RecordFolderInIni = lading::RecordFolderInIni;
constexpr u16 ReuseUninstaller = lading::UninstallerOption;
constexpr u16 RegisterForRemoval = lading::RegisterForRemoval;

}  // namespace language_field

namespace settings_field {

constexpr u32 kFlagsAt = kSettingsFlagsAt;
constexpr u32 kRequiredFileAt = kSettingsRequiredFileAt;

constexpr u32 RemoveOtherLanguages = lading::RemoveOtherLanguages;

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
