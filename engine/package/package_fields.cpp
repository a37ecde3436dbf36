/*
 * Reads u32 fields and offset-addressed texts from the settings record and the current language
 * record in gState, checking each read against its record's size.
 */
#include "package/package_fields.h"

#include "core/install_state.h"

namespace lading {

u32 RecordNumber(const u8* record, u32 size, u32 fieldAt) {
  // Testing size first keeps size - 4 from wrapping: with size 10, fieldAt 6 is the last accepted.
  if (!record || size < 4 || fieldAt > size - 4) return 0;
  return ReadU32(record + fieldAt);
}

const char* RecordTextField(const u8* record, u32 size, u32 fieldAt) {
  u32 at = RecordNumber(record, size, fieldAt);
  // Offset 0 means absent, so a text never starts at byte 0.
  if (at == 0 || at >= size) return nullptr;
  for (u32 i = at; i < size; ++i)
    if (record[i] == 0) return reinterpret_cast<const char*>(record + at);
  return nullptr;
}

u16 CurrentLanguageFlags() {
  if (!gState.currentRecord || gState.currentRecordSize < 2) return 0;
  return ReadU16(gState.currentRecord + kLanguageFlagsAt);
}

const char* CurrentLanguageText(u32 fieldAt) {
  return RecordTextField(gState.currentRecord, gState.currentRecordSize, fieldAt);
}

u32 CurrentLanguageNumber(u32 fieldAt) {
  return RecordNumber(gState.currentRecord, gState.currentRecordSize, fieldAt);
}

u32 SettingsFlags() { return RecordNumber(gState.settings, gState.settingsSize, kSettingsFlagsAt); }

const char* SettingsText(u32 fieldAt) {
  return RecordTextField(gState.settings, gState.settingsSize, fieldAt);
}

}  // namespace lading
