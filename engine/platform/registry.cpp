// The registry's and INI files' calls, each through its entry of the table of system calls
// after asking whether a test has told it to fail.
#include "platform/registry.h"

#include "formats/package_format.h"
#include "platform/registry_locations.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace {

u32 gLastRegistryError;

// True when a test has told this call to fail; its error is then the last registry error.
bool InjectedFailure() {
  u32 error = gSystemCalls.injectFault(FaultSite::Registry);
  if (error == 0) return false;
  gLastRegistryError = error;
  return true;
}

// True for success; otherwise keeps the error for LastRegistryError.
bool Succeeded(u32 error) {
  if (error == 0) return true;
  gLastRegistryError = error;
  return false;
}

// Deeper trees than this are not walked; what lies below stays (and so does the key).
constexpr u32 kMaxKeyDepth = 32;
constexpr u32 kKeyNameCapacity = 256;  // registry key names have at most 255 characters
// A key's full path below its root: a recorded path and a name for each level walked.
constexpr u32 kKeyPathCapacity = 1024;

// Deletes the key at `path` with everything under it. RegDeleteKeyA of Windows 95 deletes a
// whole tree, but on the NT family it only deletes a key without subkeys, so the subkeys go
// first, one by one. True when the key is gone.
bool DeleteKeyTree(RegistryRoot root, const char* path, u32 depth) {
  RegistryKey key = OpenRegistryKeyFor(root, path, RegistryAccess::ReadWrite);
  if (key) {
    char child[kKeyPathCapacity];
    u32 prefix = CopyText(child, path, sizeof child);
    bool room = AppendText(child, "\\", sizeof child);
    u32 index = 0;
    while (room) {
      char name[kKeyNameCapacity];
      if (RegistrySubKeyName(key, index, name, sizeof name) != RegistryListing::Found) break;
      child[prefix + 1] = 0;
      // A child that stays (too deep, no access, a path too long) is stepped over, so the
      // loop ends.
      if (depth >= kMaxKeyDepth || !AppendText(child, name, sizeof child) ||
          !DeleteKeyTree(root, child, depth + 1))
        ++index;
    }
    CloseRegistryKey(&key);
  }
  return DeleteRegistryKey(root, path);
}

}  // namespace

RegistryRoot RegistryRootFromIndex(u32 index) {
  switch (index) {
    case kRootClassesRoot: return RegistryRoot::ClassesRoot;
    case kRootLocalMachine: return RegistryRoot::LocalMachine;
    case kRootUsers: return RegistryRoot::Users;
    default: return RegistryRoot::CurrentUser;
  }
}

bool RegistryRootFromHandleValue(u32 value, RegistryRoot* root) {
  switch (value) {
    case 0x80000000u: *root = RegistryRoot::ClassesRoot; return true;
    case 0x80000001u: *root = RegistryRoot::CurrentUser; return true;
    case 0x80000002u: *root = RegistryRoot::LocalMachine; return true;
    case 0x80000003u: *root = RegistryRoot::Users; return true;
    case 0x80000005u: *root = RegistryRoot::CurrentConfig; return true;
    default: return false;
  }
}

u32 LastRegistryError() { return gLastRegistryError; }

bool DeleteRegistryTree(RegistryRoot root, const char* path) {
  return path[0] != 0 && DeleteKeyTree(root, path, 0);
}

bool ReadCurrentVersionPath(const char* valueName, char* buffer) {
  RegistryKey key =
      OpenRegistryKeyFor(RegistryRoot::LocalMachine, kCurrentVersionKey, RegistryAccess::QueryValues);
  if (!key) return false;
  // One byte is held back so that a value stored without its terminator still ends inside
  // the buffer; a longer value fails with ERROR_MORE_DATA rather than being cut.
  char found[kPathCapacity];
  u32 type = 0;
  u32 size = sizeof found - 1;
  bool read = ReadRegistryValue(key, valueName, &type, found, &size);
  CloseRegistryKey(&key);
  if (!read || (type != kRegistryText && type != kRegistryExpandableText)) return false;
  found[size] = 0;
  if (found[0] == 0) return false;
  if (type == kRegistryText) {
    CopyText(buffer, found, kPathCapacity);
    return true;
  }
  // The result counts its terminator; 0 is a failure and more than the buffer means it was
  // not written whole.
  char expanded[kPathCapacity];
  u32 length = gSystemCalls.expandEnvironmentText(found, expanded, sizeof expanded);
  if (length == 0 || length > sizeof expanded || expanded[0] == 0) return false;
  CopyText(buffer, expanded, kPathCapacity);
  return true;
}

RegistryKey OpenRegistryKeyFor(RegistryRoot root, const char* path, RegistryAccess access) {
  if (InjectedFailure()) return nullptr;
  RegistryKey key = nullptr;
  if (!Succeeded(gSystemCalls.openRegistryKey(root, path, access, &key))) return nullptr;
  return key;
}

RegistryKey OpenRegistryKey(RegistryRoot root, const char* path) {
  return OpenRegistryKeyFor(root, path, RegistryAccess::All);
}

RegistryKey OpenRegistryKeyToRead(RegistryRoot root, const char* path) {
  return OpenRegistryKeyFor(root, path, RegistryAccess::Read);
}

RegistryKey CreateRegistryKey(RegistryRoot root, const char* path) {
  if (InjectedFailure()) return nullptr;
  RegistryKey key = nullptr;
  if (!Succeeded(gSystemCalls.createRegistryKey(root, path, &key))) return nullptr;
  return key;
}

bool ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size) {
  if (InjectedFailure() || !key) return false;
  return Succeeded(gSystemCalls.readRegistryValue(key, name, type, data, size));
}

bool WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size) {
  if (InjectedFailure() || !key) return false;
  return Succeeded(gSystemCalls.writeRegistryValue(key, name, type, data, size));
}

bool WriteRegistryText(RegistryKey key, const char* name, const char* text) {
  return WriteRegistryValue(key, name, kRegistryText, text, TextLength(text) + 1);
}

bool DeleteRegistryValue(RegistryKey key, const char* name) {
  if (InjectedFailure() || !key) return false;
  return Succeeded(gSystemCalls.deleteRegistryValue(key, name));
}

bool DeleteRegistryKey(RegistryRoot root, const char* path) {
  if (InjectedFailure()) return false;
  return Succeeded(gSystemCalls.deleteRegistryKey(root, path));
}

namespace {

// ERROR_NO_MORE_ITEMS: the listing is past its last entry.
constexpr u32 kNoMoreItems = 259;

RegistryListing ListName(RegistryKey key, bool ofValue, u32 index, char* name, u32 capacity) {
  if (capacity) name[0] = 0;
  if (InjectedFailure() || !key || !capacity) return RegistryListing::Failed;
  u32 error = gSystemCalls.registryName(key, ofValue, index, name, capacity);
  if (error == 0) return RegistryListing::Found;
  name[0] = 0;
  gLastRegistryError = error;
  return error == kNoMoreItems ? RegistryListing::End : RegistryListing::Failed;
}

}  // namespace

RegistryListing RegistrySubKeyName(RegistryKey key, u32 index, char* name, u32 capacity) {
  return ListName(key, false, index, name, capacity);
}

RegistryListing RegistryValueName(RegistryKey key, u32 index, char* name, u32 capacity) {
  return ListName(key, true, index, name, capacity);
}

void CloseRegistryKey(RegistryKey* key) {
  if (!*key) return;
  InjectedFailure();  // counted like every other call; a failed close changes nothing here
  gSystemCalls.closeRegistryKey(*key);
  *key = nullptr;
}

bool WriteIniText(const char* file, const char* section, const char* key, const char* value) {
  if (InjectedFailure()) return false;
  return gSystemCalls.writeIniText(file, section, key, value);
}

u32 ReadIniEntry(const char* file, const char* section, const char* key, const char* fallback,
                 char* text, u32 capacity) {
  if (!capacity) return 0;
  text[0] = 0;
  if (InjectedFailure()) return 0;
  u32 n = gSystemCalls.readIniEntry(file, section, key, fallback, text, capacity);
  if (n == 0) text[0] = 0;
  return n;
}

void FlushIniFile(const char* file) {
  if (InjectedFailure()) return;
  gSystemCalls.flushIniFile(file);
}

}  // namespace lading
