// The uninstall data: what a setup appends to the uninstaller program it writes, so that the
// uninstaller finds at its own end what to remove. Written by the authoring tool (the
// language's sections, in UninstallDataChunk) and the engine (files and shortcuts sections,
// the end record), read by the uninstaller.
//
// Byte map of an uninstaller file (all integers little-endian):
//
//   0        the uninstaller's PE image. Its end E is the largest PointerToRawData +
//            SizeOfRawData over the section table, or the end of the certificate table
//            that a signed image's security directory names, whichever is larger; the
//            uninstall data starts there.
//   E        group 1, the sections written by the first installation:
//              0x1235 installed files      (written by the setup; always first in a group)
//              0x1236 shortcuts            (written by the setup when it made any)
//              the language's sections from the package, copied unchanged by the setup:
//              0x1237 registry keys removed with everything below them
//              0x1238 registry keys removed only when they are empty
//              0x1239 the uninstaller's texts
//              0x123A name of the product's Uninstall key
//              0x123B registry values written by the setup
//              0x123C INI entries written by the setup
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
//                   FileRecordReplaceAtOnce, FileRecordTypeLibrary (below)
// 0x1236 shortcuts: u32 count, then count records:
//   u8 depth        number of "\" in the subfolder of the shortcut's special folder
//   counted folder  absolute folder holding the shortcut, without final "\"
//   counted name    file name of the shortcut (not empty)
// 0x1237 and 0x1238 registry keys: records up to the end of the section, each:
//   u32 root        a StoredRegistryRoot: 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER,
//                   2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS; any other value HKEY_CURRENT_USER
//   counted key     key path below the root: not empty, no leading, final or double "\"
//   0x1238 lists keys that go only when nothing is left in them (a vendor key shared by
//   several products), deepest first.
// 0x1239 texts: counted strings up to the end of the section, at the kText... positions. Texts
//   missing at the end are empty; texts beyond the last known index are ignored.
// 0x123B registry values: records up to the end of the section, each:
//   u32 root        a StoredRegistryRoot, as in 0x1237
//   counted key     key path below the root: at least two levels, no leading, final or
//                   double "\"
//   counted name    the value's name; empty for the key's default value
//   removed before the keys of 0x1237 and 0x1238, so that a key left empty can go with them.
// 0x123C INI entries: records up to the end of the section, each:
//   counted folder  the INI file's folder as in 0x1235 (".", ".\sub" or absolute), or empty
//                   for the Windows folder, where the profile functions put a file named
//                   without a folder
//   counted name    the INI file's name (not empty)
//   counted section the section (not empty)
//   counted key     the key (not empty); the uninstaller deletes it, and the section when
//                   nothing is left in it, from a file that exists
// 0x123A Uninstall key: one counted string, the name of the key below
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Uninstall" (same rules as
//   a registry key path).
//
// Sections with other ids are passed over by their length, so newer setups may add some.
// Paths and key paths are at most 259 bytes (the uninstaller's buffers hold 260). Folders,
// names and keys follow the rules of formats/recorded_path_rules.h as well (no "." or ".."
// component, no control character; shortcuts only .lnk, .pif, .url; keys of 0x1237 and 0x1238
// at least two levels deep), or the data counts as damaged.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// Sections use the package's record header (id, flags, length); the end record is the
// payload id with the UninstallTrailer flag.
constexpr u32 kSectionHeaderSize = kChunkHeaderSize;

// Section ids; 0 is never a section.
enum UninstallSectionId : u16 {
  kNoSection = 0,
  kFilesSection = 0x1235,
  kShortcutsSection = 0x1236,
  kRegistryKeysSection = 0x1237,
  kEmptyRegistryKeysSection = 0x1238,
  kTextsSection = 0x1239,
  kUninstallKeySection = 0x123A,
  kRegistryValuesSection = 0x123B,
  kIniEntriesSection = 0x123C,
  kEndRecordId = PayloadChunk
};
constexpr u16 kEndRecordFlags = UninstallTrailer;

// Flags byte of an installed-file record.
enum FileRecordFlag : u8 {
  FileRecordShared = 0x01,          // counted under SharedDLLs
  FileRecordFont = 0x02,            // registered font (destination: the Fonts folder)
  FileRecordSelfRegistered = 0x04,  // exports DllUnregisterServer
  FileRecordReplaceAtOnce = 0x08,   // recorded by the setup; the uninstaller does not use it
  FileRecordTypeLibrary = 0x10,     // registered type library (UnRegisterTypeLib)
};

// Registry key records name their root by a StoredRegistryRoot (formats/package_format.h).

// Position of each text in the texts section.
enum UninstallText : u32 {
  kTextCaption = 0,   // caption of the uninstaller's message boxes
  kTextQuestion = 1,  // asked (Yes/No) before anything is removed; empty: not asked
  kTextDone = 2,      // shown when everything is done; empty: not shown
  kTextRestart = 3,   // shown when files wait for the next start of Windows
  kTextDamaged = 4,   // shown when the uninstall data is damaged or missing
  kUninstallTextCount = 5
};

}  // namespace lading
