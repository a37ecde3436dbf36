// The version service of Windows (version.dll): the version resource of a file and the folder
// a shared file belongs in.
#pragma once

#include "platform/types.h"

namespace lading {

// Size in bytes of the version resource of the file at `path`; 0 when it has none or the
// version service cannot be loaded.
u32 FileVersionInfoSize(const char* path);
// Reads the version resource of `path` into `info` of `size` bytes (FileVersionInfoSize).
bool ReadFileVersionInfo(const char* path, u32 size, void* info);
// The value `subBlock` of a resource read by ReadFileVersionInfo ("\\" is the fixed part):
// its address inside `info` and its length.
bool QueryVersionValue(void* info, const char* subBlock, void** value, u32* length);
// VerFindFileA: where the file `fileName` is now and where it should go. Returns the VFF_*
// bits; without the version service, 0 with both folders empty.
u32 FindFileFolders(u32 flags, const char* fileName, const char* windowsFolder,
                    const char* applicationFolder, char* current, u32* currentSize,
                    char* recommended, u32* recommendedSize);

}  // namespace lading
