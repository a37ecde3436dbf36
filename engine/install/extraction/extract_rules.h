// The decisions of the extraction loop that depend only on an entry's fields, kept apart from
// the file work so that they are checked on their own.
#pragma once

#include "platform/types.h"

namespace lading {

// Destination kind of the files that go to the system folder chosen by the version service.
constexpr u32 kSharedSystemDestination = 2;

// Bytes at the end of an uninstaller that an earlier installation finished: the end record's
// id and flags (and its length, not looked at).
constexpr u32 kUninstallerEndMarkSize = 8;

// True when the 8 bytes that end a file are the end record of an uninstall log: a u16 0x7F7F
// followed by a u16 with bit 0x0002 set.
bool IsUninstallerEndMark(const u8* lastBytes);

// True when the entry's bytes must be rebuilt from a delta or fetched from the download
// location, which this engine does not do (the entry then fails with outcome 31). A file copied
// from beside the setup program needs neither.
bool NeedsDeltaOrDownload(u16 kind, u32 flags);

// True when the written file waits until every file is written: system-folder files and files
// to be registered.
bool IsDeferredUntilAllFiles(u32 destinationKind, u32 flags);

// True when an entry's SharedDLLs count goes up after it was processed with `status`.
bool CountsAsSharedFile(u32 destinationKind, u32 flags, u16 status);

// True when a SelfRegister entry is registered right after it was processed with `status`:
// after a replacement or a new file, and with /F (`forceRegister`) also when it was left
// unchanged.
bool RegistersAfterCopy(u16 status, bool forceRegister);

}  // namespace lading
