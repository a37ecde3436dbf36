#include "package/entry_fields.h"

#include "package/file_entry.h"
#include "core/install_state.h"

namespace lading {

u16 FileEntryKind(const u8* entry) { return ReadU16(entry + file_entry::kKindAt); }
u16 FileEntryStatus(const u8* entry) { return ReadU16(entry + file_entry::kKindAt); }
void SetFileEntryStatus(u8* entry, u16 status) { WriteU16(entry + file_entry::kKindAt, status); }
void SetFileEntryFlags(u8* entry, u32 flags) { WriteU32(entry + file_entry::kFlagsAt, flags); }
u32 FileEntryFileOptions(const u8* entry) { return ReadU32(entry + file_entry::kFileOptionsAt); }
u32 FileEntryChecksum(const u8* entry) { return ReadU32(entry + file_entry::kChecksumAt); }
u32 FileEntrySize(const u8* entry) { return ReadU32(entry + file_entry::kSizeAt); }

bool IsInstalledStatus(u16 status) {
  return status == file_entry::StatusReplaced || status == file_entry::StatusNew ||
         status == file_entry::StatusAtRestart || status == file_entry::StatusUnchanged;
}

bool EntryAppliesTo(const u8* entry, u32 osClass) {
  return (FileEntryFlags(entry) & osClass & file_entry::PlatformBits) != 0;
}

bool IsSelfRegisteringLibrary(const u8* entry) {
  return (FileEntryFlags(entry) & file_entry::SelfRegister) &&
         !(FileEntryFileOptions(entry) & (file_entry::RegistryFileImport | file_entry::TypeLibrary));
}

bool FileEntryVersion(const u8* entry, EntryVersion* version) {
  if (!(FileEntryFlags(entry) & (file_entry::CheckVersion | file_entry::CheckLanguage))) return false;
  if (FileEntryRecordSize(entry) < file_entry::kFixedSize + file_entry::kVersionBlockSize)
    return false;
  const u8* block = entry + file_entry::kFixedSize;
  version->fileVersionMS = ReadU32(block + file_entry::kVersionMsAt);
  version->fileVersionLS = ReadU32(block + file_entry::kVersionLsAt);
  version->language = ReadU32(block + file_entry::kVersionLanguageAt);
  return true;
}

const u8* FileEntryOfLanguage(u32 language, u32 index) {
  FileTableWalk walk = WalkFileTable(language);
  u32 at = 0;
  while (const u8* entry = NextFileEntry(&walk)) {
    if (at == index) return entry;
    ++at;
  }
  return nullptr;
}

}  // namespace lading
