// Commands that Windows runs once at the next logon, under HKEY_LOCAL_MACHINE's RunOnce key.
#pragma once

namespace lading {

enum class RunOnceResult { Stored, NamesExhausted, KeyNotOpened, WriteFailed };

// Stores commandLine (REG_SZ, length without the terminating zero) under the first free
// VellLaunchNNN name of HKLM ...\CurrentVersion\RunOnce; the counter lives for the whole
// process, only grows and stops at 100.
RunOnceResult AddRunOnceCommand(const char* commandLine);

}  // namespace lading
