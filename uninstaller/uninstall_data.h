// The uninstall data: what a setup appends to the uninstaller program, and how the uninstaller
// reads it back. Portable: the reading below is compiled natively for the tests too.
//
// The byte map, section ids, record flags and text positions: formats/uninstall_data_format.h.
//
// What the uninstaller makes of it (entry_win32.cpp and the remove_*_win32.cpp files):
// nothing at all is removed unless every header, count and string checks out. Groups are
// undone newest first: the INI entries the setup wrote (before the files, so that deleting a
// key never makes an INI file again), files (a shared file only when its SharedDLLs count drops to 0, else
// the count goes down; "DllUnregisterServer" before a self-registered file goes; a font's
// resource and Fonts value; a file in use at the next start of Windows; never the uninstaller
// itself), shortcuts and up to depth + 1 empty folders above each, registry keys (0x1237,
// then 0x1238), the Uninstall key when its "UninstallString" names this uninstaller (or is
// missing), the folders that records name when they are empty, and the install folder, which
// goes last, with the uninstaller, through the batch file of the self-deletion. Special folders
// and the folders above them are never removed. Relative records count only where one of the
// log's Uninstall entries names this uninstaller (else the user is asked, or with /Q or /X
// nothing is removed). Texts: those of the last group that has a
// texts section; without any, the uninstaller's own English texts.
#pragma once

#include "formats/uninstall_data_format.h"
#include "platform/types.h"

namespace lading {

// How reading the data ended. 0 is reserved.
enum class LogState : u8 {
  Invalid = 0,
  Readable = 1,  // every section and record checked
  NotAnImage = 2,  // the file is no PE image: its end cannot be found
  Missing = 3,   // nothing follows the image
  Damaged = 4,   // a length, count or string runs past its end, or the end record is wrong
};

// A string inside the data; `text` is not terminated.
struct CountedText {
  const char* text;
  u32 length;
};

struct SectionView {
  u16 id;
  u32 group;  // 0 for the first installation
  const u8* data;
  u32 length;
};

// The file read into memory and what checking it found.
struct UninstallLog {
  const u8* file;
  u32 fileSize;
  u32 sectionsStart;  // the end of the PE image
  u32 endRecord;      // offset of the end record
  u32 groupCount;
  // Texts of the last group that has a texts section; null when none was found (also
  // filled from the sections read before a damage, to report that damage in the product's
  // language).
  const u8* texts;
  u32 textsLength;
};

// Checks the whole file before anything is removed: the PE headers, every section header,
// and every record of the sections it knows. Fills `log` as far as it got.
LogState ReadUninstallLog(const u8* file, u32 fileSize, UninstallLog* log);

// Where the uninstall data begins: the end of the last section's raw data. 0 when the
// headers are not those of a PE image or point outside the file.
u32 FindImageEnd(const u8* file, u32 fileSize);

// Section walk over a log that ReadUninstallLog found readable. Start with a zeroed cursor.
struct SectionCursor {
  u32 offset;  // 0: not started
  u32 group;
};
bool NextSection(const UninstallLog& log, SectionCursor* cursor, SectionView* section);

// Calls `visit` for every section with `id`, the last installation's group first (removal
// undoes the installations in the reverse order of their making).
using SectionVisitor = void (*)(void* context, const SectionView& section);
void ForEachSectionNewestFirst(const UninstallLog& log, u16 id, SectionVisitor visit, void* context);

// Bounded reading of a section's data.
struct ByteReader {
  const u8* at;
  u32 left;
};
inline ByteReader ReaderOf(const SectionView& s) { return ByteReader{s.data, s.length}; }
bool ReadByte(ByteReader* r, u8* value);
bool ReadU16(ByteReader* r, u16* value);
bool ReadU32(ByteReader* r, u32* value);
bool ReadCountedText(ByteReader* r, CountedText* text);

struct FileRecord {
  CountedText folder;
  CountedText name;
  u8 flags;
};
struct ShortcutRecord {
  u8 depth;
  CountedText folder;
  CountedText name;
};
struct RegistryKeyRecord {
  u32 root;
  CountedText key;
};
struct RegistryValueRecord {
  u32 root;
  CountedText key;
  CountedText name;  // empty: the key's default value
};

struct IniEntryRecord {
  CountedText folder;   // empty: the Windows folder
  CountedText name;
  CountedText section;
  CountedText key;
};

// Record readers: each reads one record and checks its strings; false at a damaged record.
bool ReadFileRecord(ByteReader* r, FileRecord* record);
bool ReadShortcutRecord(ByteReader* r, ShortcutRecord* record);
bool ReadRegistryKeyRecord(ByteReader* r, RegistryKeyRecord* record);
// A value's key must be two levels deep at least, as a removed key must; it may be one of
// Windows' own keys (a product's value under "...\CurrentVersion\Run").
bool ReadRegistryValueRecord(ByteReader* r, RegistryValueRecord* record);
bool ReadIniEntryRecord(ByteReader* r, IniEntryRecord* record);

// Every record of the files (or shortcuts) sections, the last installation's first. The log
// must have been found readable; a record that does not read ends its section's walk.
using FileRecordVisitor = void (*)(void* context, const FileRecord& record);
using ShortcutRecordVisitor = void (*)(void* context, const ShortcutRecord& record);
void ForEachFileRecordNewestFirst(const UninstallLog& log, FileRecordVisitor visit, void* context);
void ForEachShortcutNewestFirst(const UninstallLog& log, ShortcutRecordVisitor visit, void* context);

// Text `index` of the texts section of `log`; `found` tells whether the log has one at all.
CountedText GetUninstallText(const UninstallLog& log, u32 index, bool* found);

// String rules of the format.
bool IsRecordFolder(const CountedText& folder);      // ".", ".\..." or absolute
bool IsAbsoluteFolder(const CountedText& folder);    // "X:..." or "\\..."
bool IsRegistryKeyPath(const CountedText& key);

}  // namespace lading
