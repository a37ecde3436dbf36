// The uninstall data: what a setup appends to the uninstaller program, and how the uninstaller
// reads it back. Portable: the reading below is compiled natively for the tests too.
//
// Byte map of an uninstaller file (all integers little-endian):
//
//   0        the uninstaller's PE image. Its end E is the largest PointerToRawData +
//            SizeOfRawData over the section table; the uninstall data starts there.
//   E        group 1, the sections written by the first installation:
//              0x1235 installed files      (written by the setup; always first in a group)
//              0x1236 shortcuts            (written by the setup when it made any)
//              the language's sections from the package, copied unchanged by the setup:
//              0x1237 registry keys removed with everything below them
//              0x1238 registry keys removed only when they are empty
//              0x1239 the uninstaller's texts
//              0x123A name of the product's Uninstall key
//   ...      group 2, 3, ...: one per later installation that reused this uninstaller
//   size-8   end record: id 0x7F7F, flags 2 (UninstallTrailer), length 0
//
// Every section, and the end record, has the 8-byte record header of the package format:
//
//   +0  u16  id
//   +2  u16  flags: 0 for a section; 2 (UninstallTrailer) for the end record
//   +4  u32  length L of the data that follows
//   +8  L bytes of data; the next header follows at +8+L
//
// A counted string is a u16 length n followed by n bytes, without terminator; none of the
// strings below may contain a NUL byte.
//
// 0x1235 installed files: u32 count, then count records:
//   counted folder  "." (the uninstaller's own folder), ".\sub\dir" (below it), or an
//                   absolute folder "X:..." or "\\server\share..." without final "\"
//   counted name    file name; empty when the record names the folder itself (a folder entry)
//   u8 flags        FileRecordShared, FileRecordFont, FileRecordSelfRegistered,
//                   FileRecordReplaceAtOnce (below)
// 0x1236 shortcuts: u32 count, then count records:
//   u8 depth        number of "\" in the subfolder of the shortcut's special folder
//   counted folder  absolute folder holding the shortcut, without final "\"
//   counted name    file name of the shortcut (not empty)
// 0x1237 and 0x1238 registry keys: records up to the end of the section, each:
//   u32 root        0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE,
//                   3 HKEY_USERS; any other value HKEY_CURRENT_USER
//   counted key     key path below the root: not empty, no leading, final or double "\"
//   0x1238 lists keys that go only when nothing is left in them (a vendor key shared by
//   several products), deepest first.
// 0x1239 texts: counted strings up to the end of the section, at the kText... positions. Texts
//   missing at the end are empty; texts beyond the last known index are ignored.
// 0x123A Uninstall key: one counted string, the name of the key below
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Uninstall" (same rules as
//   a registry key path).
//
// Sections with other ids are passed over by their length, so newer setups may add some.
// Paths and key paths are at most 259 bytes (the uninstaller's buffers hold 260). Folders,
// names and keys follow the rules of formats/recorded_path_rules.h as well (no "." or ".." component,
// no control character; shortcuts only .lnk, .pif, .url; keys of 0x1237 and 0x1238 at least
// two levels deep), or the data counts as damaged.
//
// What the uninstaller makes of it (entry_win32.cpp and the remove_*_win32.cpp files):
// nothing at all is removed unless every header, count and string checks out. Groups are
// undone newest first: files (a shared file only when its SharedDLLs count drops to 0, else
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

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// Sections use the package's record header (id, flags, length); the end record is the
// payload id with the UninstallTrailer flag.
constexpr u32 kSectionHeaderSize = kChunkHeaderSize;

// Section ids; 0 is never a section.
constexpr u16 kNoSection = 0;
constexpr u16 kFilesSection = 0x1235;
constexpr u16 kShortcutsSection = 0x1236;
constexpr u16 kRegistryKeysSection = 0x1237;
constexpr u16 kEmptyRegistryKeysSection = 0x1238;
constexpr u16 kTextsSection = 0x1239;
constexpr u16 kUninstallKeySection = 0x123A;
constexpr u16 kEndRecordId = PayloadChunk;

// Flags byte of an installed-file record.
enum FileRecordFlag : u8 {
  FileRecordShared = 0x01,          // counted under SharedDLLs
  FileRecordFont = 0x02,            // registered font
  FileRecordSelfRegistered = 0x04,  // exports DllUnregisterServer
  FileRecordReplaceAtOnce = 0x08,   // recorded by the setup; the uninstaller does not use it
};

// Registry roots of key records; any other value means HKEY_CURRENT_USER.
constexpr u32 kRootClassesRoot = 0;
constexpr u32 kRootCurrentUser = 1;
constexpr u32 kRootLocalMachine = 2;
constexpr u32 kRootUsers = 3;

// Position of each text in the texts section.
constexpr u32 kTextCaption = 0;   // caption of the uninstaller's message boxes
constexpr u32 kTextQuestion = 1;  // asked (Yes/No) before anything is removed; empty: not asked
constexpr u32 kTextDone = 2;      // shown when everything is done; empty: not shown
constexpr u32 kTextRestart = 3;   // shown when files wait for the next start of Windows
constexpr u32 kTextDamaged = 4;   // shown when the uninstall data is damaged or missing
constexpr u32 kUninstallTextCount = 5;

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

// Record readers: each reads one record and checks its strings; false at a damaged record.
bool ReadFileRecord(ByteReader* r, FileRecord* record);
bool ReadShortcutRecord(ByteReader* r, ShortcutRecord* record);
bool ReadRegistryKeyRecord(ByteReader* r, RegistryKeyRecord* record);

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
