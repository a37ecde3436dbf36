#include "install/integration/run_once.h"

#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr u32 kRunOnceNames = 100;

// The next number to try, for every command of the process: a name handed out once is never
// handed out again, even when its value could not be stored.
u32 gRunOnceCounter;

// Forms "VellLaunch" and the number in three digits ("%3.3d": VellLaunch007).
void FormRunOnceName(u32 number, char* name) {
  CopyText(name, "VellLaunch000", 14);
  name[10] = static_cast<char>('0' + number / 100 % 10);
  name[11] = static_cast<char>('0' + number / 10 % 10);
  name[12] = static_cast<char>('0' + number % 10);
}

// A name is free only when the registry says it holds no such value: a value that cannot be
// read for another reason may still be there, and overwriting it would lose its command.
bool NameIsFree(RegistryKey key, const char* name) {
  u32 type = 0;
  u8 probe[4];
  u32 size = sizeof probe;
  if (ReadRegistryValue(key, name, &type, probe, &size)) return false;
  return LastRegistryError() == registry_error::kNotFound;
}

}  // namespace

// On entry `commandLine` is a terminated command line. On exit it is stored under a name
// that was free (Stored), or nothing is stored and the result says why.
RunOnceResult AddRunOnceCommand(const char* commandLine) {
  RegistryKey key = CreateRegistryKey(RegistryRoot::LocalMachine, kRunOnceKey);
  if (!key) return RunOnceResult::KeyNotOpened;
  RunOnceResult result = RunOnceResult::NamesExhausted;
  char name[14];
  while (gRunOnceCounter < kRunOnceNames) {
    FormRunOnceName(gRunOnceCounter++, name);
    if (!NameIsFree(key, name)) continue;
    // RunOnce commands are stored without their terminating zero.
    result = WriteRegistryValue(key, name, kRegistryText, commandLine, TextLength(commandLine))
                 ? RunOnceResult::Stored
                 : RunOnceResult::WriteFailed;
    break;
  }
  CloseRegistryKey(&key);
  return result;
}

}  // namespace lading
