// Libraries of Windows loaded at run time by their full path in the system folder.
#pragma once

namespace lading {

// On entry `fileName` is a library file name such as "uxtheme.dll". On exit the library as
// LoadLibraryA returns it (release it with FreeLibrary), or null when the system folder has
// no such library or its path does not fit a path buffer.
void* LoadSystemLibrary(const char* fileName);

}  // namespace lading
