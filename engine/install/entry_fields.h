// The FileEntry fields that installation reads and writes besides those of file_entry.h: kind
// and status, sizes and checksum, the version block, and the flag bits. Every read stays
// inside the entry's recordSize, which the caller has checked (FileEntryFits).
#pragma once

#include "platform/types.h"

namespace lading {
namespace file_entry {

constexpr u32 kKindAt = 4;  // u16: kind bits in the package, the entry's status at run time
constexpr u32 kFileOptionsAt = 12;
constexpr u32 kChecksumAt = 20;
constexpr u32 kSizeAt = 24;
constexpr u32 kDataOffsetAt = 28;
constexpr u32 kPackedSizeAt = 32;
constexpr u32 kTempPathAt = 36;
constexpr u32 kDataIndexAt = 40;
constexpr u32 kDataListAt = 44;  // u16

// Kind bits.
constexpr u16 DeltaEntry = 0x0001;
constexpr u16 UninstallerEntry = 0x0002;

// Flag bits (CheckVersion, CheckLanguage, HasFileTimes and SourceResident: file_entry.h).
constexpr u32 ReplaceAtOnce = 0x00000001;
constexpr u32 OnlyIfAbsent = 0x00000040;
constexpr u32 NoUninstall = 0x00000080;
constexpr u32 FolderEntry = 0x00000200;
constexpr u32 SharedFile = 0x00000400;
constexpr u32 ScreenSaver = 0x00000800;
constexpr u32 SelfRegister = 0x00001000;
constexpr u32 PlatformBits = 0x0007E000;
constexpr u32 Download = 0x00200000;
constexpr u32 RunAfterInstallBits = 0xFF000000;  // bits 24 to 31: how the file is run

// fileOptions bits.
constexpr u32 ReadOnlyAfterInstall = 0x00001000;
constexpr u32 RegistryFileImport = 0x00002000;
constexpr u32 TypeLibrary = 0x00004000;

// Version block: u32 file version MS, u32 LS, two u32 not read, u32 language id.
constexpr u32 kVersionMsAt = 0;
constexpr u32 kVersionLsAt = 4;
constexpr u32 kVersionLanguageAt = 16;

// Destination kinds with a rule of their own here.
constexpr u32 kFontDestination = 3;

// Outcome of an entry, kept in its kind field once the extraction loop has read the kind.
constexpr u16 StatusNone = 0;
constexpr u16 StatusReplaced = 23;
constexpr u16 StatusNew = 25;
constexpr u16 StatusFailed = 27;
constexpr u16 StatusAtRestart = 500;
constexpr u16 StatusUnchanged = 501;
constexpr u16 StatusDeferred = 502;

}  // namespace file_entry

u16 FileEntryKind(const u8* entry);
u16 FileEntryStatus(const u8* entry);
void SetFileEntryStatus(u8* entry, u16 status);
void SetFileEntryFlags(u8* entry, u32 flags);
u32 FileEntryFileOptions(const u8* entry);
u32 FileEntryChecksum(const u8* entry);
u32 FileEntrySize(const u8* entry);

// True when the status is one of those after which the file is where it belongs or will be
// at the next start of Windows: StatusReplaced, StatusNew, StatusAtRestart, StatusUnchanged.
bool IsInstalledStatus(u16 status);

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
