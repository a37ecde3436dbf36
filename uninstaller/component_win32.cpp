// Registered components: before such a file goes, what its registration wrote is taken back.
// A self-registering library's own "DllUnregisterServer" is foreign code running inside the
// uninstaller, and one that faults there (or when it is unloaded) must not end the
// uninstallation half-way: it runs under the platform's exception guard.
#include <windows.h>
#include <ole2.h>

#include "platform/components.h"
#include "platform/library.h"
#include "uninstall_run.h"

namespace lading {
namespace {

constexpr u32 kLoadOnly = 2;  // REGKIND_NONE: LoadTypeLibEx registers nothing
using LoadTypeLibExCall = HRESULT(WINAPI*)(const WCHAR* path, u32 kind, ITypeLib** library);
using UnRegisterTypeLibCall = HRESULT(WINAPI*)(REFGUID id, WORD major, WORD minor, LCID locale,
                                               SYSKIND kind);

// UnRegisterTypeLib names the library by its identity, version, locale and system kind,
// which only the type library file itself holds: it is read before the file goes.
void UnregisterTypeLibrary(const char* path) {
  WCHAR wide[kPathCapacity];
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kPathCapacity)) return;
  LibraryHandle oleaut = OpenLibrary("oleaut32.dll");
  auto load = reinterpret_cast<LoadTypeLibExCall>(LibraryFunction(oleaut, "LoadTypeLibEx"));
  auto unregister =
      reinterpret_cast<UnRegisterTypeLibCall>(LibraryFunction(oleaut, "UnRegisterTypeLib"));
  ITypeLib* library = nullptr;
  if (load && unregister && SUCCEEDED(load(wide, kLoadOnly, &library)) && library) {
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&attributes)) && attributes) {
      unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                 attributes->lcid, attributes->syskind);
      library->ReleaseTLibAttr(attributes);
    }
    library->Release();
  }
  CloseLibrary(&oleaut);
}

}  // namespace

// On entry `path` names an existing file recorded as registered. Loading a library may show
// no "file not found" or critical-error box, as the uninstaller may run silently.
void UnregisterComponent(const char* path, u8 recordFlags) {
  if (recordFlags & FileRecordTypeLibrary) {
    UnregisterTypeLibrary(path);
    return;
  }
  u32 previousMode = SetErrorMode(kQuietErrorMode);
  LibraryHandle library = OpenLibrary(path);
  void* unregister = LibraryFunction(library, "DllUnregisterServer");
  if (unregister) CallGuarded(unregister, nullptr);
  CloseLibrary(&library);
  SetErrorMode(previousMode);
}

}  // namespace lading
