// Libraries loaded at run time: optional system libraries (RichEdit, uxtheme) and calls that
// older Windows versions lack, looked up by name. Every load and look-up goes through these
// calls, so that tests can make one fail (platform/fault_injection.h, the library group) and
// see the fallback that a Windows without the library takes.
#pragma once

#include "platform/types.h"

namespace lading {

using LibraryHandle = void*;  // a loaded library; null when none

// Loads the library `name`: a bare file name (such as "uxtheme.dll") from the system folder, by
// its full path; a path as it is. Null when it is missing or its path does not fit a path buffer.
LibraryHandle OpenLibrary(const char* name);
// The address of the exported function `name`; null when the library has no such export.
void* LibraryFunction(LibraryHandle library, const char* name);
// Unloads and clears the handle; none does nothing.
void CloseLibrary(LibraryHandle* module);

}  // namespace lading
