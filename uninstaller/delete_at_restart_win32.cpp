// Deleting a file at the next start of Windows, in the form each Windows family knows:
// MoveFileExA with no new name on the NT family (Windows keeps the list in the registry), and
// a "NUL=<short path>" line in the "Rename" section of WININIT.INI on Windows 95, 98 and Me,
// whose MoveFileExA does nothing.
#include <windows.h>

#include "install/replacement/rename_list.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// WININIT.INI is a small file that Windows empties at every start.
constexpr u32 kMaxRenameListSize = 1024 * 1024;

// Rewrites the placeholder key of the line just written for `shortPath` as "NUL". False when
// the line was not found or the file could not be written back.
bool MarkLineForDeletion(const char* listPath, const char* shortPath) {
  FileHandle file = OpenExistingFile(listPath, OpenMode::ReadWriteShared);
  u32 size = FileSize(file);
  char* text = nullptr;
  bool marked = false;
  if (IsValidFile(file) && size != 0xFFFFFFFFu && size <= kMaxRenameListSize) {
    text = static_cast<char*>(Allocate(size ? size : 1));
    marked = text && ReadExact(file, text, size) && MarkDeletionInRenameList(text, size, shortPath) &&
             SeekFile(file, 0) && WriteAll(file, text, size) == WriteResult::Written;
  }
  Release(text);
  return CloseFile(&file) && marked;
}

bool DeleteAtRestartFromRenameList(const char* path) {
  char shortPath[kPathCapacity];
  if (!ShortPathName(path, shortPath, kPathCapacity)) CopyText(shortPath, path, kPathCapacity);
  char listPath[kPathCapacity];
  UINT length = GetWindowsDirectoryA(listPath, kPathCapacity);
  if (length == 0 || length >= kPathCapacity || !AppendText(listPath, "\\WININIT.INI", kPathCapacity))
    return false;
  if (!WriteIniText(listPath, "Rename", kRenamePlaceholderKey, shortPath)) return false;
  // Flushes the profile cache of Windows 9x, so that the file holds the line now.
  FlushIniFile(listPath);
  if (MarkLineForDeletion(listPath, shortPath)) return true;
  // Left as it is, the placeholder line would move the file to a file named "xyz" at the
  // next start instead of deleting it.
  // This is already a failure, whether or not the line could be taken out.
  WriteIniText(listPath, "Rename", kRenamePlaceholderKey, nullptr);
  FlushIniFile(listPath);
  return false;
}

}  // namespace

bool DeleteAtRestart(const UninstallRun& run, const char* path) {
  if (run.ntFamily) return RenameAtRestart(path, nullptr);
  return DeleteAtRestartFromRenameList(path);
}

}  // namespace lading
