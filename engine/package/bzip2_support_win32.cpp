// libbz2 is built for the engine without its stdio layer; it then reports a broken internal
// invariant through this function instead of printing and aborting. The decoder's state can
// no longer be trusted at that point, so the process ends with the load-failure exit code
// rather than writing files from it.
#include <windows.h>

extern "C" void bz_internal_error(int) { ExitProcess(static_cast<UINT>(-1)); }
