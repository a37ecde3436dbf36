// The FileEntry fields that installation reads and writes besides those of file_entry.h: kind
// and status, sizes and checksum, the version block, and the flag bits. Every read stays
// inside the entry's recordSize, which the caller has checked (FileEntryFits).
// The field offsets, flags and statuses are those of formats/package_format.h.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

u16 FileEntryKind(const u8* entry);
EntryStatus FileEntryStatus(const u8* entry);
void SetFileEntryStatus(u8* entry, EntryStatus status);
void SetFileEntryFlags(u8* entry, u32 flags);
u32 FileEntryFileOptions(const u8* entry);
// The icon index of the entry's start-menu shortcut.
u16 FileEntryShortcutValue(const u8* entry);
u32 FileEntryChecksum(const u8* entry);
u32 FileEntrySize(const u8* entry);

// True when the status is one of those after which the file is where it belongs or will be
// at the next start of Windows: StatusReplaced, StatusNew, StatusAtRestart, StatusUnchanged.
bool IsInstalledStatus(EntryStatus status);

// True when the entry applies to the Windows version of class `osClass`.
bool EntryAppliesTo(const u8* entry, u32 osClass);

// True for a self-registering library: SelfRegister without RegistryFileImport or TypeLibrary.
bool IsSelfRegisteringLibrary(const u8* entry);

struct EntryVersion {
  u32 fileVersionMS;
  u32 fileVersionLS;
  u32 language;
};

// The entry's version block; false when its flags announce none or it does not fit.
bool FileEntryVersion(const u8* entry, EntryVersion* version);

// Entry `index` of the FileTable of language `language`, or null when there is no such table
// or entry.
const u8* FileEntryOfLanguage(u32 language, u32 index);

}  // namespace lading
