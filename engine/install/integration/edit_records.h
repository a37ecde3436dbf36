// Reading the INI, registry and file-modification lists of a package. Each list is untrusted:
// every record is read only from inside its list, and the first record that does not fit ends
// the walk.
#pragma once

#include "platform/types.h"

namespace lading {

// XORs byte i of `data` with (i + key) mod 256. Applying it twice gives the original back.
void Unscramble(u8* data, u32 size, u8 key);

// A walk over one unscrambled list: the records not yet read and the bytes that hold them.
struct EditWalk {
  const u8* data;
  u32 size;
  u32 at;
  u32 recordsLeft;
};

// Starts a walk over `size` bytes at `data` (null or fewer than 2 bytes: an empty list).
EditWalk WalkEdits(const u8* data, u32 size);

struct IniEntry {
  u8 flags;  // IniEntryFlag
  const char* file;
  const char* section;
  const char* key;
  const char* value;
};

struct RegistryEntry {
  u32 root;  // a StoredRegistryRoot
  u8 flags;  // RegistryEntryFlag
  const char* key;
  const char* name;
  const char* data;
};

struct FileEdit {
  u32 offset;  // kSearchPattern: write after the pattern
  u8 flags;    // FileEditFlag
  const char* file;
  const char* text;
  const u8* pattern;
  u32 patternLength;
};

// The next record of the walk; false at the end of the list or at the first record that does
// not lie wholly inside it (a string without its terminator, a pattern past the end), which
// also ends the walk.
bool NextIniEntry(EditWalk* walk, IniEntry* entry);
bool NextRegistryEntry(EditWalk* walk, RegistryEntry* entry);
bool NextFileEdit(EditWalk* walk, FileEdit* edit);

// `text` as a 32-bit number by the rules of atol: leading blanks, an optional sign, decimal
// digits up to the first other character; 0 when there are none. Wraps as a 32-bit value.
u32 NumberOfText(const char* text);

}  // namespace lading
