// The mingw libbz2 is built without stdio, so it leaves the report of its internal consistency
// failures to the program. Debian's libbz2, used natively, prints the code and ends with exit
// code 3; lading.exe does the same, so both tools end alike.
#include <cstdio>
#include <cstdlib>

extern "C" void bz_internal_error(int code) {
  std::fprintf(stderr, "lading: bzip2 internal error %d\n", code);
  std::exit(3);
}
