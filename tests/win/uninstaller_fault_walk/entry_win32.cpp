// The uninstaller with a fault plan: the same code as uninstaller.exe (uninstaller_code), started
// from an entry that first sets the plan named by the environment, and afterwards writes how
// many calls of the planned group the run made. The fault walk of the Windows tests installs
// copies of this program in place of the uninstaller.
//
//   LADING_FAULT_PLAN    "<group> <call> <error>": group 0 files, 1 registry, 2 memory; call 0
//                        counts without failing
//   LADING_FAULT_COUNTS  file that receives the number of calls counted, in decimal
#include <windows.h>

#include <string.h>

#include "command_line.h"
#include "platform/fault_injection.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "uninstall_run.h"

namespace {

using lading::u32;

// Reads the next decimal number of `text` from `*at`; 0 when there is none.
u32 NextNumber(const char* text, u32* at) {
  while (text[*at] == ' ') ++*at;
  u32 value = 0;
  while (text[*at] >= '0' && text[*at] <= '9') value = value * 10 + (text[(*at)++] - '0');
  return value;
}

void WriteCount(u32 count) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("LADING_FAULT_COUNTS", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  char digits[16];
  u32 length = lading::FormatDecimal(digits, static_cast<lading::i32>(count), sizeof digits);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, digits, length, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" void WINAPI UninstallerFaultWalkEntry() {
  lading::UninstallRun run;
  memset(&run, 0, sizeof run);
  run.switches = lading::ParseSwitches(GetCommandLineA());
  run.ntFamily = lading::IsNtFamily();
  char plan[64];
  DWORD n = GetEnvironmentVariableA("LADING_FAULT_PLAN", plan, sizeof plan);
  if (n == 0 || n >= sizeof plan) plan[0] = 0;
  u32 at = 0;
  lading::FaultSite site =
      static_cast<lading::FaultSite>(NextNumber(plan, &at) % lading::kFaultSiteCount);
  u32 call = NextNumber(plan, &at);
  u32 error = NextNumber(plan, &at);
  lading::ResetFaults();
  if (call) lading::FailCall(site, call, error ? error : ERROR_ACCESS_DENIED);
  u32 code = lading::RunUninstaller(&run);
  lading::Release(run.protectedFolders);
  lading::Release(run.fileBytes);
  WriteCount(lading::CountedCalls(site));
  ExitProcess(code);
}
