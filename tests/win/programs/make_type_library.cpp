// make_type_library PATH: writes a small type library (no types, version 1.0, neutral locale)
// with the identity {4C414449-4E47-5459-5045-4C4942524152} to PATH through oleaut32's
// CreateTypeLib2, for the tests that register and unregister one. Exit code 0 when written.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const GUID id = {0x4C414449, 0x4E47, 0x5459, {0x50, 0x45, 0x4C, 0x49, 0x42, 0x52, 0x41, 0x52}};
  std::wstring path(argv[1], argv[1] + strlen(argv[1]));
  ICreateTypeLib2* library = nullptr;
  if (FAILED(CreateTypeLib2(SYS_WIN32, path.c_str(), &library))) return 1;
  bool written = SUCCEEDED(library->SetGuid(id)) &&
                 SUCCEEDED(library->SetName(const_cast<LPOLESTR>(L"LadingTestTypes"))) &&
                 SUCCEEDED(library->SetVersion(1, 0)) && SUCCEEDED(library->SetLcid(0)) &&
                 SUCCEEDED(library->SaveAllChanges());
  library->Release();
  return written ? 0 : 1;
}
