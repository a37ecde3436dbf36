// The decisions of the extraction loop that depend only on an entry's fields, kept apart from
// the file work so that they are checked on their own.
#pragma once

#include "formats/package_format.h"
#include "formats/uninstall_data_format.h"
#include "platform/types.h"

namespace lading {

// True when the kSectionHeaderSize bytes that end a file are the end record of an uninstall
// log: kEndRecordId followed by flags with kEndRecordFlags set (the length is not looked at).
bool IsUninstallerEndMark(const u8* lastBytes);

// True when the entry's file is rebuilt from its base entry's file and its delta data. A file
// copied from beside the setup program is taken as it is.
bool RebuildsFromDelta(u16 kind, u32 flags);

// True when the written file waits until every file is written: system-folder files and files
// to be registered.
bool IsDeferredUntilAllFiles(DestinationKind destinationKind, u32 flags);

// True when an entry's SharedDLLs count goes up after it was processed with `status`.
bool CountsAsSharedFile(DestinationKind destinationKind, u32 flags, EntryStatus status);

// True when a SelfRegister entry is registered right after it was processed with `status`:
// after a replacement or a new file, and with /F (`forceRegister`) also when it was left
// unchanged.
bool RegistersAfterCopy(EntryStatus status, bool forceRegister);

}  // namespace lading
