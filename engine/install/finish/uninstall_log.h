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

// Splits `path` into the folder and name of its record: the folder relative to
// `uninstallerFolder` (which ends with "\") when the path lies in or below it, else absolute.
// `folder` and `name` hold kPathCapacity bytes each.
void SplitRecordPath(const char* path, const char* uninstallerFolder, char* folder, char* name);

// Writes the record of the file or folder in gState.workPath: folder, name, `flags`.
void WriteFileRecord(FileHandle log, u8 flags);

// Appends the log of this installation to the uninstaller at gState.uninstallerPath, with the
// shortcut section and, for languageFlags 0x20, the product's Uninstall key. When the file
// cannot be opened (or is too short to end with a header), nothing is written to it, but the
// shortcuts and the Uninstall key are still made.
void WriteUninstallLog();

}  // namespace lading
