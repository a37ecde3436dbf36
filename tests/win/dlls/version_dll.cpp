// A library that exists only for its version resource (version_dll.rc): the version questions
// are tested against the real version service with it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
