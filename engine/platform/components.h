// Foreign code and system-wide resources that an installation hands to Windows: the entry
// points of self-registering libraries, type libraries and fonts. Every call goes through the
// table of system calls, so that tests can replace or fail any of them.
#pragma once

#include "platform/types.h"

namespace lading {

// SetErrorMode flags that keep Windows from showing a box while a library loads:
// SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX.
constexpr u32 kQuietErrorMode = 0x8001;

// Sets the process error mode; returns the previous one.
u32 SetErrorMode(u32 mode);
// Calls `function` (stdcall, taking `argument` or nothing) inside an exception frame of our
// own: an exception that the foreign code raises ends the call, not the process. False when
// the call raised one.
bool CallGuarded(void* function, void* argument);
// Registers the type library read from `file` under the path `registeredPath` (LoadTypeLibEx
// and RegisterTypeLib of oleaut32, looked up at run time): the two differ for a file that
// waits for the next start of Windows in its work file. False when oleaut32 lacks them or the
// library could not be read or registered.
bool RegisterTypeLibrary(const char* file, const char* registeredPath);
// Makes the font file at `path` available to programs now (AddFontResource), or takes it away.
bool AddFontFile(const char* path);
bool RemoveFontFile(const char* path);
// Tells every top-level window that the fonts have changed (WM_FONTCHANGE).
void AnnounceFontChange();

}  // namespace lading
