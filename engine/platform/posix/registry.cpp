// Native builds have no registry and no INI service: every key is missing and every write
// fails, so the logic above them takes its "not there" paths. The calls still count for fault
// injection.
#include "platform/registry.h"

#include "platform/fault_injection.h"

namespace lading {
namespace {

inline void CountCall() { (void)LADING_INJECTED_FAULT(FaultSite::Registry); }

}  // namespace

RegistryKey OpenRegistryKey(RegistryRoot, const char*) {
  CountCall();
  return nullptr;
}

RegistryKey OpenRegistryKeyToRead(RegistryRoot, const char*) {
  CountCall();
  return nullptr;
}

RegistryKey CreateRegistryKey(RegistryRoot, const char*) {
  CountCall();
  return nullptr;
}

bool ReadRegistryValue(RegistryKey, const char*, u32*, void*, u32*) {
  CountCall();
  return false;
}

bool WriteRegistryValue(RegistryKey, const char*, u32, const void*, u32) {
  CountCall();
  return false;
}

void CloseRegistryKey(RegistryKey* key) { *key = nullptr; }

bool WriteIniText(const char*, const char*, const char*, const char*) {
  CountCall();
  return false;
}

void FlushIniFile(const char*) { CountCall(); }

RegistryKey RegistryRootKey(RegistryRoot) { return nullptr; }

bool ReadCurrentVersionPath(const char*, char*) { return false; }

}  // namespace lading
