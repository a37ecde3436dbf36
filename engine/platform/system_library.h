// Libraries loaded at run time are named by their full path in the system folder: a bare name
// would also be searched for in the program's own folder, where a downloaded setup program may
// have a planted DLL beside it (Windows before 8 has no way to turn that search off).
#pragma once

namespace lading {

// Loads `name` (e.g. "uxtheme.dll") from the system folder; null when it is not there.
void* LoadSystemLibrary(const char* name);

}  // namespace lading
