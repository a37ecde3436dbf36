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

// A walk over the entries of one FileTable in order. It ends after the table's count of entries
// or at the first entry that does not fit inside the table, whichever comes first, so a damaged
// count or recordSize never leads a read outside the table.
struct FileTableWalk {
  u8* next;         // the entry to yield next
  const u8* end;    // the end of the table
  u32 remaining;    // entries the table's count still promises
};

// A walk over language `language`'s table; it yields nothing when no table is loaded.
FileTableWalk WalkFileTable(u32 language);
// A walk over the current language's table; it yields nothing when no table is loaded.
FileTableWalk WalkCurrentFileTable();
// The next entry of the walk (writable: installation keeps its flags and status in the
// table), or null at the end of the walk.
u8* NextFileEntry(FileTableWalk* walk);

}  // namespace lading
