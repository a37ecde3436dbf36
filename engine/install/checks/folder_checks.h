// The destination folder: making it absolute, asking before it is created, and creating every
// missing level of a path.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kCreateFolderQuestion = 6;

// Prepares gState.installFolder: 0 when the folder exists (possibly after being created; it
// is then the current directory and ends with "\"), 5 when it is empty or cannot be created,
// -1 when the user declined question 6 to create it.
i32 PrepareInstallFolder();

// Creates every missing folder of `path` up to its last "\" (the part after it is not a
// folder). 0 on success, 1 when a folder could not be created. The current directory is left
// at the deepest folder reached.
i32 CreateFolderPath(const char* path);

// Where the first level that may have to be created begins in `path`: after "\\server\share\"
// for a UNC path, after "X:\" for a drive path, otherwise after the first "\". The length of
// the path when there is no such level.
u32 FirstFolderLevel(const char* path);

}  // namespace lading
