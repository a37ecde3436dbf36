// Native builds have no registry and no INI service: every key is missing and every write
// fails, so the logic above them takes its "not there" paths. The calls still count for fault
// injection (platform/registry.cpp).
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace real_calls {
namespace {
constexpr u32 kNotFound = registry_error::kNotFound;
constexpr u32 kAccessDenied = 5;
}  // namespace

u32 OpenRegistryKey(RegistryRoot, const char*, RegistryAccess, RegistryKey* key) {
  *key = nullptr;
  return kNotFound;
}
u32 CreateRegistryKey(RegistryRoot, const char*, RegistryKey* key) {
  *key = nullptr;
  return kAccessDenied;
}
u32 ReadRegistryValue(RegistryKey, const char*, u32*, void*, u32*) { return kNotFound; }
u32 WriteRegistryValue(RegistryKey, const char*, u32, const void*, u32) { return kAccessDenied; }
u32 DeleteRegistryValue(RegistryKey, const char*) { return kNotFound; }
u32 DeleteRegistryKey(RegistryRoot, const char*) { return kNotFound; }
u32 RegistryName(RegistryKey, bool, u32, char*, u32) { return kNotFound; }
void CloseRegistryKey(RegistryKey) {}
bool WriteIniText(const char*, const char*, const char*, const char*) { return false; }
// A missing entry reads as its fallback, as GetPrivateProfileString gives it.
u32 ReadIniEntry(const char*, const char*, const char*, const char* fallback, char* text,
                 u32 capacity) {
  return CopyText(text, fallback ? fallback : "", capacity);
}
void FlushIniFile(const char*) {}

// Native builds have no environment of Windows' kind: nothing is expanded.
u32 ExpandEnvironmentText(const char*, char*, u32) { return 0; }

}  // namespace real_calls
}  // namespace lading
