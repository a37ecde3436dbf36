// The INI, registry and file-modification entries of the current language. Every record is
// independent: one that cannot be applied (a file that will not open, a key that cannot be
// made, no memory for its text) is passed over without a message and the rest still apply.
#include "install/integration/system_edits.h"

#include "core/install_state.h"
#include "folders/folder_variables.h"
#include "formats/package_format.h"
#include "install/extraction/destination_path.h"
#include "install/integration/edit_records.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

// A value text with its folder variables expanded, in a block the caller releases; null when
// there is no memory for it. Twice the text's length leaves room for what a token grows to.
char* ExpandedText(const char* text) {
  u32 length = ExpandVariables(nullptr, text, 0);
  u32 capacity = 2 * length + 1;
  char* expanded = static_cast<char*>(Allocate(capacity));
  if (expanded) ExpandVariables(expanded, text, capacity);
  return expanded;
}

void ApplyIniEntry(const IniEntry& entry) {
  char* file = gState.workPath;
  ResolveFileReference(file, entry.file);
  if (entry.flags & IniOnlyIfAbsent) {
    char probe[20];
    if (ReadIniEntry(file, entry.section, entry.key, "", probe, sizeof probe) != 0) return;
  }
  char* value = ExpandedText(entry.value);
  if (!value) return;
  WriteIniText(file, entry.section, entry.key, value);
  FlushIniFile(file);
  Release(value);
}

// True when the value that an only-if-absent record names is there and not empty or zero. A
// text longer than the probe does not fit it and counts as there: it cannot be empty.
bool HasRegistryValue(RegistryRoot root, const RegistryEntry& entry) {
  RegistryKey key = OpenRegistryKeyToRead(root, entry.key);
  if (!key) return false;
  u8 probe[20] = {};
  u32 type = 0;
  u32 size = (entry.flags & RegistryNumber) ? 4 : sizeof probe;
  bool read = ReadRegistryValue(key, entry.name, &type, probe, &size);
  bool tooLong = !read && LastRegistryError() == registry_error::kMoreData;
  CloseRegistryKey(&key);
  if (tooLong) return true;
  if (!read) return false;
  return (entry.flags & RegistryNumber) ? ReadU32(probe) != 0 : probe[0] != 0;
}

void DeleteRegistryEntry(RegistryRoot root, const RegistryEntry& entry) {
  if (!entry.name[0]) {
    DeleteRegistryTree(root, entry.key);
    return;
  }
  RegistryKey key = OpenRegistryKeyFor(root, entry.key, RegistryAccess::QueryAndSetValues);
  if (!key) return;
  DeleteRegistryValue(key, entry.name);
  CloseRegistryKey(&key);
}

void ApplyRegistryEntry(const RegistryEntry& entry) {
  RegistryRoot root = RegistryRootFromIndex(entry.root);
  if (entry.flags & RegistryDelete) {
    DeleteRegistryEntry(root, entry);
    return;
  }
  if ((entry.flags & RegistryOnlyIfAbsent) && HasRegistryValue(root, entry)) return;
  char* data = ExpandedText(entry.data);
  if (!data) return;
  u8 number[4];
  WriteU32(number, NumberOfText(data));
  RegistryKey key = CreateRegistryKey(root, entry.key);
  if (key) {
    if (entry.flags & RegistryNumber)
      WriteRegistryValue(key, entry.name, kRegistryNumber, number, sizeof number);
    else
      WriteRegistryText(key, entry.name, data);
    CloseRegistryKey(&key);
  }
  Release(data);
}

// The search reads the file through a buffer of two halves: a match may start anywhere in the
// first half while more of the file follows, and the second half then moves to the front.
constexpr u32 kSearchHalf = 16384;
constexpr u32 kNotFound = 0xFFFFFFFF;

bool SameBytes(const u8* a, const u8* b, u32 count) {
  for (u32 i = 0; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The file position of the first occurrence of the pattern, or kNotFound. A pattern longer than
// half the buffer could run past its end and is never found.
u32 FindPattern(FileHandle file, u32 fileSize, const u8* pattern, u32 length) {
  if (length == 0 || length > kSearchHalf || length > fileSize) return kNotFound;
  u8* buffer = static_cast<u8*>(Allocate(2 * kSearchHalf));
  if (!buffer) return kNotFound;
  u32 found = kNotFound;
  u32 base = 0;
  u32 filled = fileSize < 2 * kSearchHalf ? fileSize : 2 * kSearchHalf;
  u32 readEnd = filled;
  if (!SeekFile(file, 0) || !ReadExact(file, buffer, filled)) filled = 0;
  while (filled >= length) {
    bool more = readEnd < fileSize;
    u32 starts = more ? kSearchHalf : filled - length + 1;
    for (u32 i = 0; i < starts && found == kNotFound; ++i)
      if (SameBytes(buffer + i, pattern, length)) found = base + i;
    if (found != kNotFound || !more) break;
    for (u32 i = kSearchHalf; i < filled; ++i) buffer[i - kSearchHalf] = buffer[i];
    base += kSearchHalf;
    filled -= kSearchHalf;
    u32 next = fileSize - readEnd < kSearchHalf ? fileSize - readEnd : kSearchHalf;
    if (!ReadExact(file, buffer + filled, next)) break;
    filled += next;
    readEnd += next;
  }
  Release(buffer);
  return found;
}

// Where the edit's text goes in the open file, or kNotFound when nothing is to be written.
u32 EditPosition(FileHandle file, const FileEdit& edit) {
  u32 size = FileSize(file);
  if (size == kNotFound) return kNotFound;
  if (!(edit.flags & FileEditAppend)) {
    if (edit.offset != kSearchPattern) return edit.offset;
    // The text overwrites what follows the pattern; the match ends inside the file.
    u32 match = FindPattern(file, size, edit.pattern, edit.patternLength);
    return match == kNotFound ? kNotFound : match + edit.patternLength;
  }
  if ((edit.flags & FileEditLineBreak) && size >= 2) {
    u8 last[2];
    if (!SeekFile(file, size - 2) || !ReadExact(file, last, 2)) return kNotFound;
    bool endsLine = (last[0] == '\r' && last[1] == '\n') || (last[0] == '\n' && last[1] == '\r');
    if (!endsLine) {
      if (!SeekFile(file, size) || WriteAll(file, "\r\n", 2) != WriteResult::Written)
        return kNotFound;
      size += 2;
    }
  }
  return size;
}

void ApplyFileEdit(const FileEdit& edit) {
  char* path = gState.workPath;
  ResolveFileReference(path, edit.file);
  char* text = ExpandedText(edit.text);
  if (!text) return;
  u32 length = TextLength(text);
  FileHandle file = InvalidFile();
  if (length > 0) {
    file = OpenExistingFile(path, OpenMode::ReadWriteShared);
    if (!IsValidFile(file) && (edit.flags & FileEditAppend)) file = CreateFileForWrite(path);
  }
  if (IsValidFile(file)) {
    u32 at = EditPosition(file, edit);
    if (at != kNotFound && SeekFile(file, at)) WriteAll(file, text, length);
    CloseFile(&file);
  }
  Release(text);
}

// Applies every record of the current language's list, unscrambled for the walk and
// scrambled again afterwards, so the loaded package stays as it was read whatever reads it later.
template <typename Record>
void ApplyList(u8* const* lists, const u32* sizes, u8 key, bool (*next)(EditWalk*, Record*),
               void (*apply)(const Record&)) {
  i32 language = gState.currentLanguage;
  if (language < 0 || language >= static_cast<i32>(kMaxLanguages) || !lists[language]) return;
  u8* data = lists[language];
  u32 size = sizes[language];
  Unscramble(data, size, key);
  EditWalk walk = WalkEdits(data, size);
  Record record;
  while (next(&walk, &record)) apply(record);
  Unscramble(data, size, key);
}

}  // namespace

void ApplyIniEntries() {
  ApplyList(gState.iniEntries, gState.iniEntrySizes, kIniEntriesKey, NextIniEntry, ApplyIniEntry);
}

void ApplyRegistryEntries() {
  ApplyList(gState.registryEntries, gState.registryEntrySizes, kRegistryEntriesKey,
            NextRegistryEntry, ApplyRegistryEntry);
}

void ApplyFileEdits() {
  ApplyList(gState.fileEdits, gState.fileEditSizes, kFileEditsKey, NextFileEdit, ApplyFileEdit);
}

}  // namespace lading
