// Replacement at the next start of Windows. The NT family keeps a queue of pending renames
// (MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT). Windows 95, 98 and Me have no such call that
// works; their start-up reads the "Rename" section of WININIT.INI instead, which holds 8.3
// names only.
#include <windows.h>

#include "install/replacement/rename_list.h"
#include "install/replacement/replace_at_restart.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

// The rename list in the Windows folder; false when that folder cannot be named, as a list
// anywhere else would never be read.
bool RenameListPath(char* path) {
  UINT n = GetWindowsDirectoryA(path, kPathCapacity);
  if (n == 0 || n >= kPathCapacity) return false;
  n = TextLength(path);
  return AppendText(path, n && path[n - 1] == '\\' ? "WININIT.INI" : "\\WININIT.INI",
                    kPathCapacity);
}

// Writes one line of the "Rename" section and makes Windows 9x write its cached copy of the
// file now: the list is read at the next start, before any cache would reach the disk.
bool WriteRenameLine(const char* listPath, const char* key, const char* value) {
  if (!WriteIniText(listPath, "Rename", key, value)) return false;
  FlushIniFile(listPath);
  return true;
}

// Patches the placeholder key of the deletion just written into "NUL".
bool PatchDeletion(const char* listPath, const char* shortSource) {
  FileHandle file = OpenExistingFile(listPath, OpenMode::ReadWriteShared);
  if (!IsValidFile(file)) return false;
  u32 size = FileSize(file);
  char* text = size != 0xFFFFFFFFu ? static_cast<char*>(Allocate(size + 1)) : nullptr;
  bool patched = text && ReadExact(file, text, size) &&
                 MarkDeletionInRenameList(text, size, shortSource) && SeekFile(file, 0) &&
                 WriteAll(file, text, size) == WriteResult::Written;
  Release(text);
  // A failed close of a written file may mean its data never reached the disk.
  return CloseFile(&file) && patched;
}

// Adds the request to the rename list of Windows 9x.
bool QueueInRenameList(const char* target, const char* source) {
  char listPath[kPathCapacity];
  char shortSource[kPathCapacity];
  char shortTarget[kPathCapacity];
  if (!RenameListPath(listPath)) return false;
  if (!ShortPathName(source, shortSource, kPathCapacity))
    CopyText(shortSource, source, kPathCapacity);
  if (target) {
    // The target usually does not exist yet under its own name; its long form then stands.
    if (!ShortPathName(target, shortTarget, kPathCapacity))
      CopyText(shortTarget, target, kPathCapacity);
    return WriteRenameLine(listPath, shortTarget, shortSource);
  }
  if (!WriteRenameLine(listPath, kRenamePlaceholderKey, shortSource)) return false;
  if (PatchDeletion(listPath, shortSource)) return true;
  // A placeholder line left behind would rename the file at the next start instead of
  // deleting it: take it out again (a null value removes the key). The request has failed
  // either way.
  WriteRenameLine(listPath, kRenamePlaceholderKey, nullptr);
  return false;
}

}  // namespace

bool ReplaceAtRestart(const char* target, const char* source) {
  // The rename at the restart cannot replace a read-only file; a file that is then not queued
  // for replacement gets its attributes back.
  u32 attributes = 0;
  bool present = target && ReadFileAttributes(target, &attributes);
  if (present && !WriteFileAttributes(target, kAttributeNormal)) return false;
  bool queued = gState.ntFamily ? RenameAtRestart(source, target)
                                : QueueInRenameList(target, source);
  // The request has already failed; the attributes are put back as far as Windows allows.
  if (!queued && present) WriteFileAttributes(target, attributes);
  return queued;
}

}  // namespace lading
