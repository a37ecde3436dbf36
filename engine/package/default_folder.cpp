#include "package/default_folder.h"

#include "folders/folder_variables.h"
#include "package/file_lookup.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/paths.h"

namespace lading {
namespace {

// Length of the part of `path` that names no folder to look up: a drive ("C:") or the
// server and share of a UNC path ("\\server\share").
u32 RootLength(const char* path) {
  if (path[0] && path[1] == ':') return 2;
  if (path[0] == '\\' && path[1] == '\\') {
    u32 at = 2, separators = 0;
    while (path[at]) {
      if (path[at] == '\\' && ++separators == 2) break;
      ++at;
    }
    return at;
  }
  return 0;
}

bool IsDotName(const char* start, u32 length) {
  return (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
}

}  // namespace

void StripQuotes(char* text) {
  if (text[0] != '"') return;
  const char* close = FindFirst(text + 1, '"');
  if (!close) return;
  u32 length = static_cast<u32>(close - (text + 1));
  for (u32 i = 0; i < length; ++i) text[i] = text[i + 1];
  text[length] = 0;
}

bool TakeRecordedFolder(char* text, bool parentMode, bool (*isFolder)(const char* path)) {
  if (!isFolder(text)) {
    // Earlier installations often recorded their program file rather than its folder.
    char* slash = LastBackslash(text);
    if (!slash || !FindFirst(slash + 1, '.')) return false;
    *slash = 0;
    if (!isFolder(text)) return false;
  }
  if (parentMode) {
    char* slash = LastBackslash(text);
    if (slash) *slash = 0;
  }
  return true;
}

void UseStoredNames(char* path) {
  char result[kPathCapacity];
  char partial[kPathCapacity];
  char name[kPathCapacity];
  u32 at = RootLength(path);
  if (at >= kPathCapacity) return;
  CopyText(result, path, at + 1);
  while (path[at]) {
    if (path[at] == '\\') {
      if (!AppendText(result, "\\", sizeof result)) return;
      ++at;
      continue;
    }
    u32 end = at;
    while (path[end] && path[end] != '\\') {
      // FindFirstFileA would take these as wildcards and report some other file's name.
      if (path[end] == '*' || path[end] == '?') return;
      ++end;
    }
    CopyText(partial, path, end + 1);
    if (IsDotName(path + at, end - at)) {
      CopyText(name, path + at, end - at + 1);
    } else if (!FindStoredName(partial, name, sizeof name)) {
      return;
    }
    if (!AppendText(result, name, sizeof result)) return;
    at = end;
  }
  CopyText(path, result, kPathCapacity);
}

// On entry installFolder holds the previous language's folder (empty for the first) and
// scratchPath is a 260-byte buffer. On exit installFolder holds this language's default
// folder: the folder an earlier installation recorded in the registry or an INI file when
// that still exists, else the record's default text, with its folder variables expanded.
void DefaultFolder(const u8* record, u32 recordSize) {
  char* scratch = gState.scratchPath;
  char* folder = gState.installFolder;
  if (!scratch || !folder) return;
  scratch[0] = 0;
  bool parentMode = false;
  const char* defaultText = RecordText(record, recordSize, kDefaultFolderOffsetAt);
  if (defaultText) {
    if (EqualNoCase(defaultText, "#parent#"))
      parentMode = true;
    else
      CopyText(folder, defaultText, kPathCapacity);
  }
  const char* key = RecordText(record, recordSize, kFolderKeyOffsetAt);
  if (key)
    ReadRegistryText(ReadU32(record + kFolderKeyRootAt), key,
                     RecordText(record, recordSize, kFolderValueOffsetAt), scratch, kPathCapacity);
  const char* iniFile = RecordText(record, recordSize, kFolderIniFileOffsetAt);
  const char* iniSection = RecordText(record, recordSize, kFolderIniSectionOffsetAt);
  const char* iniKey = RecordText(record, recordSize, kFolderIniKeyOffsetAt);
  if (!scratch[0] && iniFile && iniSection && iniKey)
    ReadIniText(iniFile, iniSection, iniKey, folder, scratch, kPathCapacity);
  if (scratch[0]) {
    StripQuotes(scratch);
    if (TakeRecordedFolder(scratch, parentMode, IsExistingFolder)) {
      CopyText(folder, scratch, kPathCapacity);
      if (folder[0]) UseStoredNames(folder);
    }
  }
  ExpandVariables(folder, folder, kPathCapacity);
}

}  // namespace lading
