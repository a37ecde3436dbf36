// The uninstall log: what an installation appends to the uninstaller program it wrote (byte
// map in formats/uninstall_data_format.h). The files section's header overwrites the 8 bytes
// that end the uninstaller file as written: a placeholder, or the end record of an earlier
// installation that reuses the file. The shortcuts section (when any), the language's
// uninstall data unchanged and a new end record follow the file records.
#pragma once

#include "formats/uninstall_data_format.h"
#include "platform/file.h"
#include "platform/types.h"

namespace lading {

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
