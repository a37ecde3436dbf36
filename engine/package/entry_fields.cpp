/*
 * Reads and writes single FileEntry fields at fixed offsets, and builds on them the questions
 * installation asks: whether a status means installed, whether the entry matches the platform,
 * whether it self-registers, and what its optional version block holds.
 */
#include "package/entry_fields.h"

#include "package/file_entry.h"
#include "core/install_state.h"

namespace lading {

u16 FileEntryKind(const u8* entry) { return ReadU16(entry + kEntryKindAt); }
// Status shares kind's u16, so setting a status replaces the kind.
EntryStatus FileEntryStatus(const u8* entry) {
  return static_cast<EntryStatus>(ReadU16(entry + kEntryKindAt));
}
void SetFileEntryStatus(u8* entry, EntryStatus status) { WriteU16(entry + kEntryKindAt, status); }
void SetFileEntryFlags(u8* entry, u32 flags) { WriteU32(entry + kEntryFlagsAt, flags); }
u32 FileEntryFileOptions(const u8* entry) { return ReadU32(entry + kEntryFileOptionsAt); }
u16 FileEntryShortcutValue(const u8* entry) { return ReadU16(entry + kEntryShortcutValueAt); }
u32 FileEntryChecksum(const u8* entry) { return ReadU32(entry + kEntryChecksumAt); }
u32 FileEntrySize(const u8* entry) { return ReadU32(entry + kEntrySizeAt); }

bool IsInstalledStatus(EntryStatus status) {
  return status == StatusReplaced || status == StatusNew ||
         status == StatusAtRestart || status == StatusUnchanged;
}

// Only flag bits inside PlatformBits that osClass also sets count.
bool EntryAppliesTo(const u8* entry, u32 osClass) {
  return (FileEntryFlags(entry) & osClass & PlatformBits) != 0;
}

bool IsSelfRegisteringLibrary(const u8* entry) {
  return (FileEntryFlags(entry) & SelfRegister) &&
         !(FileEntryFileOptions(entry) & (RegistryFileImport | TypeLibrary));
}

bool FileEntryVersion(const u8* entry, EntryVersion* version) {
  if (!(FileEntryFlags(entry) & (CheckVersion | CheckLanguage))) return false;
  // The block follows the fixed part directly; when recordSize is too small, false is returned and
  // version is left untouched.
  if (FileEntryRecordSize(entry) < kFileEntryFixedSize + kVersionBlockSize)
    return false;
  const u8* block = entry + kFileEntryFixedSize;
  version->fileVersionMS = ReadU32(block + kVersionMsAt);
  version->fileVersionLS = ReadU32(block + kVersionLsAt);
  version->language = ReadU32(block + kVersionLanguageAt);
  return true;
}

const u8* FileEntryOfLanguage(u32 language, u32 index) {
  FileTableWalk walk = WalkFileTable(language);
  // A linear walk from the first entry; an index past the count, or past an entry that does not
  // fit, gives null.
  u32 at = 0;
  while (const u8* entry = NextFileEntry(&walk)) {
    if (at == index) return entry;
    ++at;
  }
  return nullptr;
}

}  // namespace lading
