// The uninstall log: what an installation appends to the uninstaller program it wrote, so
// that the uninstaller finds at its own end what to remove. All integers little-endian.
//
//   P-8   section header {u16 0x1235, u16 0, u32 L} (overwrites the 8 bytes that end the
//         uninstaller file as written: a placeholder, or the end record of an earlier
//         installation that reuses the file)
//   P     u32 record count, then per installed file or folder:
//           counted folder: "." (the uninstaller's folder), ".\sub" (below it), or the
//                           absolute folder without its final "\"
//           counted name:   what follows the last "\" (empty for a folder entry)
//           u8 flags:       kRecordShared | kRecordFont | kRecordSelfRegistered |
//                           kRecordReplaceAtOnce
//   P+L   section 0x1236, shortcuts (when any), then the language's uninstall data unchanged
//   end   end record {u16 0x7F7F, u16 2, u32 0}
// A counted string is a u16 length and that many bytes, without terminator.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

constexpr u16 kInstalledFilesSection = 0x1235;
constexpr u16 kEndRecordId = 0x7F7F;
constexpr u16 kEndRecordFlags = 2;  // UninstallTrailer
constexpr u32 kLogHeaderSize = 8;

// Flags byte of a file record.
constexpr u8 kRecordShared = 0x01;          // counted under SharedDLLs
constexpr u8 kRecordFont = 0x02;            // installed in the Fonts folder
constexpr u8 kRecordSelfRegistered = 0x04;  // a self-registering library
constexpr u8 kRecordReplaceAtOnce = 0x08;   // the entry has ReplaceAtOnce

// The flags byte of a file entry's record.
u8 FileRecordFlags(const u8* entry);

// Writes the record of the file or folder in gState.workPath: folder, name, `flags`. Failed,
// with nothing written, when the uninstaller would refuse the record (record_path.h).
WriteResult WriteFileRecord(FileHandle log, u8 flags);

// Appends the log of this installation to the uninstaller at gState.uninstallerPath (or to
// gState.uninstallerLogFile, its work file that takes that place at the restart), with the
// shortcut section, and then, for languageFlags 0x20, writes the product's Uninstall key. Every
// call is checked: when the file cannot be opened, is too short to end with a header, or any
// seek, write or the close fails, the file is put back as it was (its earlier end record
// included), no Uninstall key is written, and the outcome is 16, 19 or 20 (disk full) naming
// the uninstaller.
void WriteUninstallLog();

}  // namespace lading
