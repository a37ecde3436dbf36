#include "install/integration/run_once.h"

#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr u32 kRunOnceNames = 100;

// Shared by every command registered in this process, so that two registrations of one run
// never take the same name even when the first value has not reached the registry.
u32 gRunOnceCounter;

// True only when the registry says the value is missing: a value that cannot be read for
// another reason (larger than the probe, access denied) belongs to someone else.
bool ValueMissing(RegistryKey key, const char* name) {
  u8 probe[4];
  u32 type = 0;
  u32 size = sizeof probe;
  if (ReadRegistryValue(key, name, &type, probe, &size)) return false;
  return LastRegistryError() == registry_error::kNotFound;
}

}  // namespace

// On entry commandLine is the whole command. On exit, when Stored, the value
// VellLaunchNNN (the first free number from the process's counter on) holds it; the counter
// has moved past every number looked at, whatever the result.
RunOnceResult AddRunOnceCommand(const char* commandLine) {
  RegistryKey key = CreateRegistryKey(RegistryRoot::LocalMachine, kRunOnceKey);
  if (!key) return RunOnceResult::KeyNotOpened;
  RunOnceResult result = RunOnceResult::NamesExhausted;
  while (gRunOnceCounter < kRunOnceNames) {
    char name[16];
    u32 number = gRunOnceCounter++;
    CopyText(name, "VellLaunch", sizeof name);
    u32 at = TextLength(name);
    name[at] = static_cast<char>('0' + number / 100);
    name[at + 1] = static_cast<char>('0' + number / 10 % 10);
    name[at + 2] = static_cast<char>('0' + number % 10);
    name[at + 3] = 0;
    if (!ValueMissing(key, name)) continue;
    result = WriteRegistryValue(key, name, kRegistryText, commandLine, TextLength(commandLine))
                 ? RunOnceResult::Stored
                 : RunOnceResult::WriteFailed;
    break;
  }
  CloseRegistryKey(&key);
  return result;
}

}  // namespace lading
