/*
 * Reads the package's packed lists of INI, registry and file edits: a u16 count, then records made
 * of fixed fields and NUL-terminated strings. A walk from WalkEdits is handed to one of the Next
 * readers once per record. Strings and patterns point into the data, which must outlive the
 * entries.
 */
#include "install/integration/edit_records.h"

#include "formats/package_format.h"

namespace lading {
namespace {

// Ends the walk: nothing after a damaged record can be trusted to start where it seems to.
bool Stop(EditWalk* walk) {
  walk->recordsLeft = 0;
  return false;
}

bool TakeBytes(EditWalk* walk, u32 count, const u8** bytes) {
  // at never passes size: a walk too short for its count starts with no records, so no read runs
  // on it.
  if (walk->size - walk->at < count) return Stop(walk);
  *bytes = walk->data + walk->at;
  walk->at += count;
  return true;
}

bool TakeString(EditWalk* walk, const char** text) {
  // A string that runs to the end of the data without a NUL is damaged.
  for (u32 i = walk->at; i < walk->size; ++i) {
    if (walk->data[i] == 0) {
      *text = reinterpret_cast<const char*>(walk->data + walk->at);
      walk->at = i + 1;
      return true;
    }
  }
  return Stop(walk);
}

// Counts the record about to be read; false when the list has no more.
bool BeginRecord(EditWalk* walk) {
  if (walk->recordsLeft == 0) return false;
  --walk->recordsLeft;
  return true;
}

}  // namespace

void Unscramble(u8* data, u32 size, u8 key) {
  // Each byte is XORed with the low byte of i + key, so running this again restores the data.
  for (u32 i = 0; i < size; ++i) data[i] ^= static_cast<u8>(i + key);
}

EditWalk WalkEdits(const u8* data, u32 size) {
  EditWalk walk = {data, size, kEditCountSize, 0};
  if (data && size >= kEditCountSize) walk.recordsLeft = ReadU16(data);
  return walk;
}

bool NextIniEntry(EditWalk* walk, IniEntry* entry) {
  const u8* flags;
  if (!BeginRecord(walk) || !TakeBytes(walk, 1, &flags)) return false;
  entry->flags = *flags;
  return TakeString(walk, &entry->file) && TakeString(walk, &entry->section) &&
         TakeString(walk, &entry->key) && TakeString(walk, &entry->value);
}

bool NextRegistryEntry(EditWalk* walk, RegistryEntry* entry) {
  const u8* fixed;
  if (!BeginRecord(walk) || !TakeBytes(walk, kRegistryEntryKeyAt, &fixed)) return false;
  entry->root = ReadU32(fixed + kRegistryEntryRootAt);
  entry->flags = fixed[kRegistryEntryFlagsAt];
  return TakeString(walk, &entry->key) && TakeString(walk, &entry->name) &&
         TakeString(walk, &entry->data);
}

bool NextFileEdit(EditWalk* walk, FileEdit* edit) {
  const u8* fixed;
  if (!BeginRecord(walk) || !TakeBytes(walk, kFileEditFileAt, &fixed)) return false;
  edit->offset = ReadU32(fixed + kFileEditOffsetAt);
  edit->patternLength = ReadU32(fixed + kFileEditPatternLengthAt);
  edit->flags = fixed[kFileEditFlagsAt];
  return TakeString(walk, &edit->file) && TakeString(walk, &edit->text) &&
         TakeBytes(walk, edit->patternLength, &edit->pattern);
}

// Stops at the first non-digit, so "12px" gives 12 and text without digits gives 0. A minus gives
// the u32 of the negative value: "-1" becomes 0xFFFFFFFF.
u32 NumberOfText(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  u32 value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<u32>(*text - '0');
  return negative ? 0u - value : value;
}

}  // namespace lading
