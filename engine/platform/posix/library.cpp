// Native builds load no Windows libraries: every load fails, as on a Windows without them.
#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

LibraryHandle OpenLibrary(const char*) { return nullptr; }
void* LibraryFunction(LibraryHandle, const char*) { return nullptr; }
void CloseLibrary(LibraryHandle) {}

}  // namespace real_calls
}  // namespace lading
