// Commands that Windows runs once at its next start: string values under HKEY_LOCAL_MACHINE
// ...\CurrentVersion\RunOnce, which Windows deletes as it runs each. Shared by the
// registrations that wait for a restart and the continuation after a restart.
#pragma once

namespace lading {

enum class RunOnceResult { Stored, NamesExhausted, KeyNotOpened, WriteFailed };

// Stores commandLine (REG_SZ, length without the terminating zero) under the first free
// VellLaunchNNN name of HKLM ...\CurrentVersion\RunOnce; the counter lives for the whole
// process, only grows and stops at 100.
RunOnceResult AddRunOnceCommand(const char* commandLine);

}  // namespace lading
