// Self-registered components: before such a library goes, its own "DllUnregisterServer"
// removes what its registration wrote. That is foreign code running inside the uninstaller,
// and a library that faults there (or when it is unloaded) must not end the uninstallation
// half-way, so both calls run under a structured exception frame of our own: the uninstaller
// is built without a C runtime and without compiler support for __try.
#include <windows.h>

#include "platform/library.h"
#include "uninstall_run.h"

extern "C" {
// Calls `function(argument)` (stdcall) inside an exception frame. Returns 0 when the call
// returned, 1 when it raised an exception. The stack pointer is restored from the frame
// afterwards, so a function that takes no argument (DllUnregisterServer) is called safely too.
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

// On entry `path` names an existing file recorded as self-registered. Loading it may show no
// "file not found" or critical-error box (SetErrorMode), as the uninstaller may run silently.
void UnregisterComponent(const char* path) {
  UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  LibraryHandle library = OpenLibrary(path);
  if (library) {
    void* unregister = LibraryFunction(library, "DllUnregisterServer");
    if (unregister) GuardedCall(unregister, nullptr);
    // Unloaded guarded too: the library's detach code may fault as well.
    GuardedCall(reinterpret_cast<void*>(&FreeLibrary), library);
  }
  SetErrorMode(previousMode);
}

}  // namespace lading
