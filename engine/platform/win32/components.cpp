// The real component and font calls.
//
// Foreign code runs inside the process when a library registers itself, and one that faults
// there must not end the installation half-way. The engine is built without a C runtime and
// without compiler support for __try, so the exception frame is our own (GuardedCall).
#include <windows.h>

#include "platform/system_calls.h"

extern "C" {
// Calls `function(argument)` (stdcall) inside an exception frame. Returns 0 when the call
// returned, 1 when it raised an exception. The stack pointer is restored from the frame
// afterwards, so a function that takes no argument (DllRegisterServer) is called safely too.
int __cdecl GuardedCall(void* function, void* argument);
}

// GuardedCall pushes EBX, ESI, EDI and then its exception registration record, which thus
// lies at EBP-24: previous record (-24), handler (-20), EBP to restore (-16).
//
// The handler, on the first pass of any exception (not during an unwind), leaves the faulting
// code for good: it restores GuardedCall's frame and stack pointer and jumps to the recovery
// path, which unlinks the record. Returning "continue execution" instead would not do for
// exceptions raised as non-continuable (C++ exceptions of other compilers among them).
asm(R"(
    .text
    .globl _GuardedCall
_GuardedCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %ebp
    pushl $GuardedCallHandler
    pushl %fs:0
    movl %esp, %fs:0
    pushl 12(%ebp)
    call *8(%ebp)
    xorl %eax, %eax
    jmp GuardedCallLeave
GuardedCallRecovered:
    cld
    movl $1, %eax
GuardedCallLeave:
    movl -24(%ebp), %ecx
    movl %ecx, %fs:0
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

GuardedCallHandler:
    movl 4(%esp), %eax
    testl $6, 4(%eax)
    jnz 1f
    movl 8(%esp), %eax
    movl 8(%eax), %ebp
    movl %eax, %esp
    jmp GuardedCallRecovered
1:
    movl $1, %eax
    ret
)");

namespace lading {
namespace real_calls {
namespace {

constexpr u32 kLoadOnly = 2;  // REGKIND_NONE: LoadTypeLibEx registers nothing itself
using LoadTypeLibExCall = HRESULT(WINAPI*)(const WCHAR* path, u32 kind, void** library);
using RegisterTypeLibCall = HRESULT(WINAPI*)(void* library, const WCHAR* path, const WCHAR* help);
using ReleaseCall = ULONG(WINAPI*)(void* object);

}  // namespace

u32 SetErrorMode(u32 mode) { return ::SetErrorMode(mode); }

bool CallGuarded(void* function, void* argument) { return GuardedCall(function, argument) == 0; }

// LoadTypeLibEx is missing from the oleaut32 of a Windows 95 without DCOM; the library and its
// look-ups go through the library calls, so that fault injection reaches them too.
// LoadTypeLibEx with REGKIND_REGISTER would enter the path it read the library from; the
// library is read with REGKIND_NONE and entered by RegisterTypeLib under `registeredPath`,
// so that a file that becomes the destination only at the next start of Windows is registered
// where it will be, not where its work file is now.
bool RegisterTypeLibrary(const char* file, const char* registeredPath) {
  WCHAR wideFile[kPathCapacity];
  WCHAR wideRegistered[kPathCapacity];
  // A path of more than 260 characters cannot name the file the type library is in.
  if (!MultiByteToWideChar(CP_ACP, 0, file, -1, wideFile, kPathCapacity) ||
      !MultiByteToWideChar(CP_ACP, 0, registeredPath, -1, wideRegistered, kPathCapacity))
    return false;
  LibraryHandle oleaut = lading::OpenLibrary("oleaut32.dll");
  auto load = reinterpret_cast<LoadTypeLibExCall>(lading::LibraryFunction(oleaut, "LoadTypeLibEx"));
  auto enter =
      reinterpret_cast<RegisterTypeLibCall>(lading::LibraryFunction(oleaut, "RegisterTypeLib"));
  void* library = nullptr;
  bool registered = false;
  if (load && enter && SUCCEEDED(load(wideFile, kLoadOnly, &library)) && library)
    registered = SUCCEEDED(enter(library, wideRegistered, nullptr));
  // ITypeLib::Release is entry 2 of its table, after QueryInterface and AddRef.
  if (library) (*reinterpret_cast<ReleaseCall**>(library))[2](library);
  lading::CloseLibrary(&oleaut);
  return registered;
}

// gdi32's font calls are looked up when a font is added or removed: a static import would load
// gdi32, and user32 with the libraries that loads by bare name, into every small program built
// on this layer.
static bool CallFontFunction(const char* name, const char* path) {
  typedef int(WINAPI * FontFileProc)(LPCSTR);
  LibraryHandle gdi = OpenLibrary("gdi32.dll");
  auto call = gdi ? reinterpret_cast<FontFileProc>(LibraryFunction(gdi, name)) : nullptr;
  bool done = call && call(path) != 0;
  CloseLibrary(&gdi);
  return done;
}

bool AddFontFile(const char* path) { return CallFontFunction("AddFontResourceA", path); }
bool RemoveFontFile(const char* path) { return CallFontFunction("RemoveFontResourceA", path); }

// A window that no longer answers would keep a plain SendMessage to all windows waiting
// for ever.
void AnnounceFontChange() {
  // Looked up at run time: a static user32 import here would load user32, and the libraries it
  // loads by bare name, into every small program built on this layer.
  typedef LRESULT(WINAPI * SendMessageTimeoutProc)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
  LibraryHandle user = OpenLibrary("user32.dll");
  auto send = user ? reinterpret_cast<SendMessageTimeoutProc>(LibraryFunction(user, "SendMessageTimeoutA"))
                   : nullptr;
  DWORD_PTR result;
  if (send) send(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  CloseLibrary(&user);
}

}  // namespace real_calls
}  // namespace lading
