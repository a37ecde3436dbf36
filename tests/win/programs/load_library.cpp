// load_library [--system] NAME: loads the library NAME by its bare name, as a program that
// leaves the library search of Windows as it is would, or with --system as the engine loads
// libraries (OpenLibrary). Exit code 0 when it was loaded, 1 when not, 900 for bad
// arguments.
#include <windows.h>

#include <string.h>

#include "platform/library.h"

int main(int argc, char** argv) {
  if (argc == 2) return LoadLibraryA(argv[1]) ? 0 : 1;
  if (argc == 3 && strcmp(argv[1], "--system") == 0)
    return lading::OpenLibrary(argv[2]) ? 0 : 1;
  return 900;
}
