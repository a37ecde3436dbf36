// Shell links through the shell's ShellLink object (IShellLinkA, saved by its IPersistFile).
// The class and interface ids are written out here: mingw keeps them in libuuid, which the
// engine does not link.
#include <windows.h>
#include <shlobj.h>

#include "platform/system_calls.h"

namespace lading {
namespace real_calls {
namespace {

const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace

// ole32 is looked up when a link is made: a static import would load it, and user32 with the
// libraries that loads by bare name, into every small program built on this layer.
i32 SaveShellLink(const ShellLinkFields& fields, const char* linkPath, char* savedName) {
  typedef HRESULT(WINAPI * CreateInstanceProc)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  typedef void(WINAPI * TaskMemFreeProc)(LPVOID);
  LibraryHandle ole = OpenLibrary("ole32.dll");
  auto createInstance =
      ole ? reinterpret_cast<CreateInstanceProc>(LibraryFunction(ole, "CoCreateInstance")) : nullptr;
  auto taskMemFree = ole ? reinterpret_cast<TaskMemFreeProc>(LibraryFunction(ole, "CoTaskMemFree")) : nullptr;
  IShellLinkA* link = nullptr;
  HRESULT result = createInstance && taskMemFree
                       ? createInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkInterface,
                                        reinterpret_cast<void**>(&link))
                       : E_NOINTERFACE;
  if (FAILED(result)) {
    CloseLibrary(&ole);
    return result;
  }
  link->SetPath(fields.target);
  if (fields.workingFolder[0]) link->SetWorkingDirectory(fields.workingFolder);
  if (fields.arguments[0]) link->SetArguments(fields.arguments);
  if (fields.iconIndex != 0 || fields.iconFile[0])
    link->SetIconLocation(fields.iconFile[0] ? fields.iconFile : fields.target, fields.iconIndex);
  link->SetShowCmd(fields.showCommand);
  IPersistFile* file = nullptr;
  result = link->QueryInterface(kPersistFileInterface, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result)) {
    WCHAR wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, MAX_PATH)) wide[0] = 0;
    result = file->Save(wide, TRUE);
    // The shell may save a link to an MS-DOS program under another extension (".pif").
    LPOLESTR saved = nullptr;
    if (SUCCEEDED(result) && SUCCEEDED(file->GetCurFile(&saved)) && saved) {
      if (!WideCharToMultiByte(CP_ACP, 0, saved, -1, savedName, MAX_PATH, nullptr, nullptr))
        savedName[0] = 0;
      taskMemFree(saved);
    }
    file->Release();
  }
  link->Release();
  CloseLibrary(&ole);
  return result;
}

}  // namespace real_calls
}  // namespace lading
