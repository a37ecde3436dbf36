// Replacement at the next start of Windows. The NT family keeps a queue of pending renames
// (MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT). Windows 95, 98 and Me have no such call that
// works; their start-up reads the "Rename" section of WININIT.INI instead, which holds 8.3
// names only.
#include <windows.h>

#include "install/replacement/rename_list.h"
#include "install/replacement/replace_at_restart.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

void RenameListPath(char* path) {
  UINT n = GetWindowsDirectoryA(path, kPathCapacity);
  if (n == 0 || n >= kPathCapacity) path[0] = 0;
  n = TextLength(path);
  AppendText(path, n && path[n - 1] == '\\' ? "WININIT.INI" : "\\WININIT.INI", kPathCapacity);
}

void FlushProfileCache(const char* listPath) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, listPath);
}

// Patches the placeholder key of the deletion just written into "NUL".
void PatchDeletion(const char* listPath, const char* shortSource) {
  FileHandle file = OpenExistingFile(listPath, OpenMode::ReadWriteShared);
  if (!IsValidFile(file)) return;
  u32 size = FileSize(file);
  char* text = size != 0xFFFFFFFFu ? static_cast<char*>(Allocate(size + 1)) : nullptr;
  if (text && ReadExact(file, text, size) && MarkDeletionInRenameList(text, size, shortSource) &&
      SeekFile(file, 0)) {
    WriteAll(file, text, size);
  }
  Release(text);
  CloseFile(&file);
}

}  // namespace

bool ReplaceAtRestart(const char* target, const char* source) {
  // The rename at the restart cannot replace a read-only file; a file that is then not queued
  // for replacement gets its attributes back.
  DWORD attributes = target ? GetFileAttributesA(target) : INVALID_FILE_ATTRIBUTES;
  if (target) SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
  if (gState.ntFamily) {
    DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT | (target ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExA(source, target, flags)) return true;
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(target, attributes);
    return false;
  }
  char listPath[kPathCapacity];
  char shortSource[kPathCapacity];
  char shortTarget[kPathCapacity];
  RenameListPath(listPath);
  DWORD n = GetShortPathNameA(source, shortSource, kPathCapacity);
  if (n == 0 || n >= kPathCapacity) CopyText(shortSource, source, kPathCapacity);
  if (target) {
    n = GetShortPathNameA(target, shortTarget, kPathCapacity);
    // The target usually does not exist yet under its own name; its long form then stands.
    if (n == 0 || n >= kPathCapacity) CopyText(shortTarget, target, kPathCapacity);
    WritePrivateProfileStringA("Rename", shortTarget, shortSource, listPath);
    FlushProfileCache(listPath);
    return true;
  }
  WritePrivateProfileStringA("Rename", kRenamePlaceholderKey, shortSource, listPath);
  FlushProfileCache(listPath);
  PatchDeletion(listPath, shortSource);
  return true;
}

}  // namespace lading
