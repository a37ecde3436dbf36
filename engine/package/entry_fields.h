// The FileEntry fields that installation reads and writes besides those of file_entry.h: kind
// and status, sizes and checksum, the version block, and the flag bits. Every read stays
// inside the entry's recordSize, which the caller has checked (FileEntryFits).
// The numbers are those of package/format.h; the names here are the ones installation uses.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {
namespace file_entry {

constexpr u32 kKindAt = kEntryKindAt;  // u16: kind bits in the package, the entry's status at run time
constexpr u32 kFileOptionsAt = kEntryFileOptionsAt;
constexpr u32 kChecksumAt = kEntryChecksumAt;
constexpr u32 kSizeAt = kEntrySizeAt;
constexpr u32 kDataOffsetAt = kEntryDataOffsetAt;
constexpr u32 kPackedSizeAt = kEntryPackedSizeAt;
constexpr u32 kTempPathAt = kEntryTempPathAt;
constexpr u32 kDataIndexAt = kEntryDataIndexAt;
constexpr u32 kDataListAt = kEntryDataListAt;  // u16

// Kind bits.
constexpr u16 DeltaEntry = lading::DeltaEntry;
constexpr u16 UninstallerEntry = lading::UninstallerEntry;

// Flag bits (CheckVersion, CheckLanguage, HasFileTimes and SourceResident: file_entry.h).
constexpr u32 ReplaceAtOnce = lading::ReplaceAtOnce;
constexpr u32 OnlyIfAbsent = lading::OnlyIfAbsent;
constexpr u32 NoUninstall = lading::NoUninstall;
constexpr u32 FolderEntry = lading::FolderEntry;
constexpr u32 SharedFile = lading::SharedFile;
constexpr u32 ScreenSaver = lading::ScreenSaver;
constexpr u32 SelfRegister = lading::SelfRegister;
constexpr u32 PlatformBits = lading::PlatformBits;
constexpr u32 Download = lading::Download;
constexpr u32 RunAfterInstallBits = 0xFF000000;  // bits 24 to 31: how the file is run

// fileOptions bits.
constexpr u32 ReadOnlyAfterInstall = lading::ReadOnlyAfterInstall;
constexpr u32 RegistryFileImport = lading::RegistryFileImport;
constexpr u32 TypeLibrary = lading::TypeLibrary;

// Version block: u32 file version MS, u32 LS, two u32 not read, u32 language id.
constexpr u32 kVersionMsAt = lading::kVersionMsAt;
constexpr u32 kVersionLsAt = lading::kVersionLsAt;
constexpr u32 kVersionLanguageAt = lading::kVersionLanguageAt;

// Destination kinds with a rule of their own here.
constexpr u32 kFontDestination = 3;

// Outcome of an entry, kept in its kind field once the extraction loop has read the kind.
constexpr u16 StatusNone = lading::StatusNone;
constexpr u16 StatusReplaced = lading::StatusReplaced;
constexpr u16 StatusNew = lading::StatusNew;
constexpr u16 StatusFailed = lading::StatusFailed;
constexpr u16 StatusAtRestart = lading::StatusAtRestart;
constexpr u16 StatusUnchanged = lading::StatusUnchanged;
constexpr u16 StatusDeferred = lading::StatusDeferred;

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
