// The uninstaller's own file: its path, its folder and all of its bytes, which carry the
// uninstall data behind the program image.
#include <windows.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// Far above any real uninstall data; a larger file is not read into memory at all.
constexpr u32 kMaxOwnFileSize = 256u * 1024 * 1024;

}  // namespace

bool FullPathOf(const char* path, char* out) {
  char* filePart = nullptr;
  DWORD n = GetFullPathNameA(path, kPathCapacity, out, &filePart);
  return n > 0 && n < kPathCapacity;
}

bool FullFolderOf(const char* path, char* out) {
  if (!FullPathOf(path, out)) return false;
  u32 length = TextLength(out);
  if (length > 3 && out[length - 1] == '\\') out[length - 1] = 0;
  return true;
}

bool RecordFullPath(const UninstallRun& run, const FileRecord& record, char* out) {
  char folder[kPathCapacity];
  char path[kPathCapacity];
  return ResolveRecordFolder(run.ownFolder, record.folder, folder, kPathCapacity) &&
         JoinRecordPath(folder, record.name, path, kPathCapacity) && FullFolderOf(path, out);
}

// On exit `ownPath`, `ownShortPath` and `ownFolder` are set and `fileBytes` holds the file,
// or the result is false (nothing allocated).
bool LoadOwnFile(UninstallRun* run) {
  char modulePath[kPathCapacity];
  DWORD n = GetModuleFileNameA(nullptr, modulePath, kPathCapacity);
  if (n == 0 || n >= kPathCapacity || !FullPathOf(modulePath, run->ownPath)) return false;
  if (!ShortPathName(run->ownPath, run->ownShortPath, kPathCapacity))
    CopyText(run->ownShortPath, run->ownPath, kPathCapacity);
  CopyText(run->ownFolder, run->ownPath, kPathCapacity);
  char* cut = const_cast<char*>(FindLast(run->ownFolder, '\\'));
  if (!cut) return false;
  cut[1] = 0;

  FileHandle file = OpenExistingFile(run->ownPath, OpenMode::ReadShared);
  u32 size = FileSize(file);
  bool ok = IsValidFile(file) && size != 0xFFFFFFFFu && size <= kMaxOwnFileSize;
  if (ok) {
    run->fileBytes = static_cast<u8*>(Allocate(size));
    ok = run->fileBytes && ReadExact(file, run->fileBytes, size);
  }
  CloseFile(&file);
  if (!ok) {
    Release(run->fileBytes);
    return false;
  }
  run->fileSize = size;
  return true;
}

bool IsOwnFile(const UninstallRun& run, const char* path) {
  if (lstrcmpiA(path, run.ownPath) == 0) return true;
  char shortPath[kPathCapacity];
  return ShortPathName(path, shortPath, kPathCapacity) &&
         lstrcmpiA(shortPath, run.ownShortPath) == 0;
}

bool IsInOwnFolder(const UninstallRun& run, const char* path) {
  char folder[kPathCapacity];
  if (!FullPathOf(path, folder)) return false;
  char* last = const_cast<char*>(FindLast(folder, '\\'));
  if (!last) return false;
  last[1] = 0;
  if (lstrcmpiA(folder, run.ownFolder) == 0) return true;
  char shortFolder[kPathCapacity];
  char ownShortFolder[kPathCapacity];
  DWORD n = GetShortPathNameA(folder, shortFolder, kPathCapacity);
  DWORD m = GetShortPathNameA(run.ownFolder, ownShortFolder, kPathCapacity);
  return n > 0 && n < kPathCapacity && m > 0 && m < kPathCapacity &&
         lstrcmpiA(shortFolder, ownShortFolder) == 0;
}

}  // namespace lading
