// Read access to one FileEntry of a FileTable (byte map in formats/package_format.h). Every
// read stays inside the entry's own recordSize; the caller has made sure that recordSize
// bytes are there (FileEntryFits).
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

u32 FileEntryRecordSize(const u8* entry);
u32 FileEntryFlags(const u8* entry);
DestinationKind FileEntryDestinationKind(const u8* entry);

// String `index` (an EntryString) of the entry, or the empty text when it does not end inside
// the entry's recordSize (or recordSize is smaller than the fixed part). Never null.
const char* FileEntryString(const u8* entry, u32 index);

// True when an entry starts at `entry`, has at least its fixed part and ends at or before
// `tableEnd`.
bool FileEntryFits(const u8* entry, const u8* tableEnd);

// The current language's FileTable as a range: its first entry and the end of the table.
// False when no table is loaded for the current language.
bool CurrentFileTable(const u8** firstEntry, const u8** tableEnd, u32* entryCount);

}  // namespace lading
