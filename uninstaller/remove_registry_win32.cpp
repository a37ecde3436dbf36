// Registry: the product's keys listed by the authoring tool (sections 0x1237 and 0x1238) and
// the product's entry in the Windows list of installed programs (section 0x123A).
#include <windows.h>

#include "platform/registry.h"
#include "platform/registry_locations.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// Deeper trees than this are not walked; what lies below stays (and so does the key).
constexpr u32 kMaxKeyDepth = 32;
constexpr DWORD kKeyNameCapacity = 256;  // registry key names have at most 255 characters

HKEY RootKey(u32 root) {
  return static_cast<HKEY>(RegistryRootKey(RegistryRootFromIndex(root)));
}

// Deletes `name` below `parent` with everything under it. RegDeleteKeyA of Windows 95
// deletes a whole tree, but on the NT family it only deletes a key without subkeys, so the
// subkeys go first, one by one. True when the key is gone.
bool DeleteKeyTree(HKEY parent, const char* name, u32 depth) {
  HKEY key;
  if (RegOpenKeyExA(parent, name, 0, KEY_READ | KEY_WRITE, &key) == ERROR_SUCCESS) {
    char child[kKeyNameCapacity];
    DWORD index = 0;
    for (;;) {
      DWORD length = kKeyNameCapacity;
      if (RegEnumKeyExA(key, index, child, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      // A child that stays (too deep, no access) is stepped over, so the loop ends.
      if (depth >= kMaxKeyDepth || !DeleteKeyTree(key, child, depth + 1)) ++index;
    }
    RegCloseKey(key);
  }
  return RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

bool IsEmptyKey(HKEY root, const char* path) {
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char name[kKeyNameCapacity];
  DWORD length = kKeyNameCapacity;
  bool empty = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) ==
               ERROR_NO_MORE_ITEMS;
  length = kKeyNameCapacity;
  empty = empty && RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) ==
                       ERROR_NO_MORE_ITEMS;
  RegCloseKey(key);
  return empty;
}

void RemoveKeysOfSection(void* context, const SectionView& section) {
  ByteReader r = ReaderOf(section);
  RegistryKeyRecord record;
  char path[kPathCapacity];
  while (r.left && ReadRegistryKeyRecord(&r, &record)) {
    if (!CopyCounted(path, record.key, kPathCapacity)) continue;
    HKEY root = RootKey(record.root);
    if (section.id == kRegistryKeysSection || IsEmptyKey(root, path)) DeleteKeyTree(root, path, 0);
  }
}

// True when the Uninstall entry at `path` belongs to this uninstaller: its "UninstallString"
// names this file, or it has none. An entry that names another file belongs to a later
// installation of the product elsewhere, whose registration must stay.
bool IsOwnUninstallEntry(const UninstallRun& run, const char* path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  char command[kPathCapacity + 2];
  DWORD size = sizeof command - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, "UninstallString", nullptr, &type,
                                 reinterpret_cast<BYTE*>(command), &size);
  RegCloseKey(key);
  if (result == ERROR_FILE_NOT_FOUND) return true;
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  command[size] = 0;
  // The setup stores the bare path; a quoted one is accepted as well.
  char* file = command;
  u32 length = TextLength(file);
  if (length >= 2 && file[0] == '"' && file[length - 1] == '"') {
    file[length - 1] = 0;
    ++file;
  }
  return IsOwnFile(run, file);
}

void RemoveUninstallEntry(void* context, const SectionView& section) {
  const UninstallRun* run = static_cast<const UninstallRun*>(context);
  ByteReader r = ReaderOf(section);
  CountedText name;
  char path[sizeof kUninstallKeyPrefix + kPathCapacity];
  u32 prefix = CopyText(path, kUninstallKeyPrefix, sizeof path);
  if (!ReadCountedText(&r, &name) || !CopyCounted(path + prefix, name, sizeof path - prefix))
    return;
  if (IsOwnUninstallEntry(*run, path)) DeleteKeyTree(HKEY_LOCAL_MACHINE, path, 0);
}

}  // namespace

void RemoveRegistryEntries(UninstallRun* run) {
  ForEachSectionNewestFirst(run->log, kRegistryKeysSection, RemoveKeysOfSection, run);
  ForEachSectionNewestFirst(run->log, kEmptyRegistryKeysSection, RemoveKeysOfSection, run);
  ForEachSectionNewestFirst(run->log, kUninstallKeySection, RemoveUninstallEntry, run);
}

}  // namespace lading
