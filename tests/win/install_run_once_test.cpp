// Commands for the next logon under RunOnce: the process-wide counter of VellLaunchNNN names
// steps over names that exist, never takes a number twice, stops at 100, and a name whose write
// failed is not used again. Existing values are never overwritten.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install/integration/run_once.h"
#include "platform/fault_injection.h"
#include "platform/system_calls.h"

namespace {

using lading::RunOnceResult;

lading::u32 gWrittenSize;

const char kRunOnce[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

std::string NameOf(int number) {
  char name[16];
  wsprintfA(name, "VellLaunch%3.3d", number);
  return name;
}

// The value's text and its stored size; "" and 0 when it is missing.
std::string ValueOf(HKEY key, const std::string& name, DWORD* size) {
  char data[512] = "";
  DWORD type = 0;
  *size = sizeof data - 1;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), size) !=
      ERROR_SUCCESS) {
    *size = 0;
    return "";
  }
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  data[*size] = 0;
  return data;
}

TEST(RunOnceCommand, CounterStepsOverTakenNamesAndStopsAtOneHundred) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunOnce, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // Every name but 50, 51 and 52 is taken; 49 holds more than any probe of a value reads.
  std::string longer(300, 'o');
  for (int n = 0; n < 100; ++n)
    if (n < 50 || n > 52)
      RegSetValueExA(key, NameOf(n).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("other"), 6);
  RegSetValueExA(key, NameOf(49).c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(longer.c_str()), 301);

  lading::ResetFaults();
  lading::FailCall(lading::FaultSite::Registry, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(lading::AddRunOnceCommand("never"), RunOnceResult::KeyNotOpened);
  lading::ResetFaults();
  // The counter is shared by the whole process: from wherever it stands (below 50 here), the
  // first free name is 50. Its write fails and the name is not tried again.
  lading::gSystemCalls.writeRegistryValue = [](lading::RegistryKey, const char*, lading::u32,
                                               const void*, lading::u32) -> lading::u32 {
    return ERROR_ACCESS_DENIED;
  };
  EXPECT_EQ(lading::AddRunOnceCommand("refused"), RunOnceResult::WriteFailed);
  lading::gSystemCalls.writeRegistryValue = [](lading::RegistryKey key, const char* name,
                                               lading::u32 type, const void* data,
                                               lading::u32 size) -> lading::u32 {
    gWrittenSize = size;
    return lading::kRealSystemCalls.writeRegistryValue(key, name, type, data, size);
  };
  EXPECT_EQ(lading::AddRunOnceCommand("C:\\TEMP\\_inst1.exe /B1 /DEL"), RunOnceResult::Stored);
  lading::RestoreSystemCalls();
  EXPECT_EQ(lading::AddRunOnceCommand("C:\\TEMP\\_inst2.exe /B2 /DEL /N"), RunOnceResult::Stored);
  EXPECT_EQ(lading::AddRunOnceCommand("third"), RunOnceResult::NamesExhausted);
  EXPECT_EQ(lading::AddRunOnceCommand("fourth"), RunOnceResult::NamesExhausted);

  DWORD size = 0;
  EXPECT_EQ(ValueOf(key, NameOf(50), &size), "");
  EXPECT_EQ(ValueOf(key, NameOf(51), &size), "C:\\TEMP\\_inst1.exe /B1 /DEL");
  // Handed to the registry without its terminating zero (Windows NT adds one when the byte
  // after the text is zero, so the stored value cannot show it).
  EXPECT_EQ(gWrittenSize, 27u);
  EXPECT_EQ(ValueOf(key, NameOf(52), &size), "C:\\TEMP\\_inst2.exe /B2 /DEL /N");
  EXPECT_EQ(ValueOf(key, NameOf(49), &size), longer);
  for (int n = 0; n < 100; ++n)
    if (n < 49 || n > 52) EXPECT_EQ(ValueOf(key, NameOf(n), &size), "other") << n;

  for (int n = 0; n < 100; ++n) RegDeleteValueA(key, NameOf(n).c_str());
  RegCloseKey(key);
}

}  // namespace
