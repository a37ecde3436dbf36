// Registry: the values the setup wrote (section 0x123B), the product's keys listed by the
// authoring tool (sections 0x1237 and 0x1238) and
// the product's entry in the Windows list of installed programs (section 0x123A).
#include "platform/registry.h"
#include "platform/registry_locations.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

constexpr u32 kKeyNameCapacity = 256;  // registry key names have at most 255 characters

bool IsEmptyKey(RegistryRoot root, const char* path) {
  RegistryKey key = OpenRegistryKeyToRead(root, path);
  if (!key) return false;
  char name[kKeyNameCapacity];
  bool empty = RegistrySubKeyName(key, 0, name, sizeof name) == RegistryListing::End &&
               RegistryValueName(key, 0, name, sizeof name) == RegistryListing::End;
  CloseRegistryKey(&key);
  return empty;
}

void RemoveValuesOfSection(void*, const SectionView& section) {
  ByteReader r = ReaderOf(section);
  RegistryValueRecord record;
  char path[kPathCapacity];
  char name[kPathCapacity];
  while (r.left && ReadRegistryValueRecord(&r, &record)) {
    if (!CopyCounted(path, record.key, kPathCapacity) || !CopyCounted(name, record.name, kPathCapacity))
      continue;
    RegistryKey key = OpenRegistryKeyFor(RegistryRootFromIndex(record.root), path,
                                         RegistryAccess::QueryAndSetValues);
    if (!key) continue;
    DeleteRegistryValue(key, name);
    CloseRegistryKey(&key);
  }
}

void RemoveKeysOfSection(void* context, const SectionView& section) {
  ByteReader r = ReaderOf(section);
  RegistryKeyRecord record;
  char path[kPathCapacity];
  while (r.left && ReadRegistryKeyRecord(&r, &record)) {
    if (!CopyCounted(path, record.key, kPathCapacity)) continue;
    RegistryRoot root = RegistryRootFromIndex(record.root);
    if (section.id == kRegistryKeysSection || IsEmptyKey(root, path)) DeleteRegistryTree(root, path);
  }
}

// Whose the Uninstall entry at `path` is: this uninstaller's when its "UninstallString" names
// this file; another's when it names another file (a later installation of the product
// elsewhere, whose registration must stay) or cannot be read.
UninstallEntryOwner OwnerOfEntryAt(const UninstallRun& run, const char* path) {
  RegistryKey key = OpenRegistryKeyFor(RegistryRoot::LocalMachine, path,
                                       RegistryAccess::QueryValues);
  if (!key) return UninstallEntryOwner::NoEntry;
  char command[kPathCapacity + 2];
  u32 size = sizeof command - 1;
  u32 type = 0;
  bool read = ReadRegistryValue(key, "UninstallString", &type, command, &size);
  u32 error = read ? 0 : LastRegistryError();
  CloseRegistryKey(&key);
  if (!read)
    return error == registry_error::kNotFound ? UninstallEntryOwner::NoCommand
                                              : UninstallEntryOwner::OtherFile;
  if (type != kRegistryText && type != kRegistryExpandableText)
    return UninstallEntryOwner::OtherFile;
  command[size] = 0;
  // The setup stores the bare path; a quoted one is accepted as well.
  char* file = command;
  u32 length = TextLength(file);
  if (length >= 2 && file[0] == '"' && file[length - 1] == '"') {
    file[length - 1] = 0;
    ++file;
  }
  if (IsOwnFile(run, file)) return UninstallEntryOwner::ThisFile;
  return IsInOwnFolder(run, file) ? UninstallEntryOwner::ThisFolder : UninstallEntryOwner::OtherFile;
}

// The key path of the Uninstall entry that section 0x123A names; false when it does not fit.
bool UninstallEntryPath(const SectionView& section, char* path, u32 capacity) {
  ByteReader r = ReaderOf(section);
  CountedText name;
  u32 prefix = CopyText(path, kUninstallKeyPrefix, capacity);
  return ReadCountedText(&r, &name) && CopyCounted(path + prefix, name, capacity - prefix);
}

void RemoveUninstallEntry(void* context, const SectionView& section) {
  const UninstallRun* run = static_cast<const UninstallRun*>(context);
  char path[sizeof kUninstallKeyPrefix + kPathCapacity];
  if (!UninstallEntryPath(section, path, sizeof path)) return;
  UninstallEntryOwner owner = OwnerOfEntryAt(*run, path);
  if (owner == UninstallEntryOwner::ThisFile || owner == UninstallEntryOwner::NoCommand)
    DeleteRegistryTree(RegistryRoot::LocalMachine, path);
}

}  // namespace

UninstallEntryOwner OwnerOfUninstallEntry(const UninstallRun& run, const SectionView& section) {
  char path[sizeof kUninstallKeyPrefix + kPathCapacity];
  if (!UninstallEntryPath(section, path, sizeof path)) return UninstallEntryOwner::NoEntry;
  return OwnerOfEntryAt(run, path);
}

void RemoveRegistryEntries(UninstallRun* run) {
  ForEachSectionNewestFirst(run->log, kRegistryValuesSection, RemoveValuesOfSection, run);
  ForEachSectionNewestFirst(run->log, kRegistryKeysSection, RemoveKeysOfSection, run);
  ForEachSectionNewestFirst(run->log, kEmptyRegistryKeysSection, RemoveKeysOfSection, run);
  ForEachSectionNewestFirst(run->log, kUninstallKeySection, RemoveUninstallEntry, run);
}

}  // namespace lading
