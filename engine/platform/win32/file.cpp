// Windows file layer over kernel32. Every function that calls the system first asks the fault
// injection of test builds whether this call is to fail (a constant "no" in the engine).
#include "platform/file.h"

#include <windows.h>

#include "platform/fault_injection.h"

namespace lading {
namespace {

// True when a test has told this call to fail; its error is then the thread's last error,
// where callers look for it as they would after a real failure.
inline bool InjectedFailure() {
  u32 error = LADING_INJECTED_FAULT(FaultSite::File);
  if (error == 0) return false;
  SetLastError(error);
  return true;
}

}  // namespace

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  if (InjectedFailure()) return InvalidFile();
  DWORD access = mode == OpenMode::ReadShared ? GENERIC_READ
                 : mode == OpenMode::WriteExclusive ? GENERIC_WRITE
                                                    : GENERIC_READ | GENERIC_WRITE;
  DWORD share = mode == OpenMode::WriteExclusive ? 0 : FILE_SHARE_READ;
  return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileHandle CreateFileForWrite(const char* path) {
  if (InjectedFailure()) return InvalidFile();
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileHandle CreateNewFile(const char* path) {
  if (InjectedFailure()) return InvalidFile();
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  if (InjectedFailure()) return -1;
  DWORD got = 0;
  if (!IsValidFile(file) || !ReadFile(file, buffer, count, &got, nullptr)) return -1;
  return static_cast<i32>(got);
}

bool ReadExact(FileHandle file, void* buffer, u32 count) {
  return ReadSome(file, buffer, count) == static_cast<i32>(count);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  if (InjectedFailure()) return WriteResult::Failed;
  DWORD written = 0;
  if (!IsValidFile(file) || !WriteFile(file, buffer, count, &written, nullptr))
    return WriteResult::Failed;
  return written == count ? WriteResult::Written : WriteResult::Short;
}

bool SeekFile(FileHandle file, u32 offset) {
  if (InjectedFailure()) return false;
  return IsValidFile(file) &&
         SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
}

bool TruncateFile(FileHandle file, u32 size) {
  if (InjectedFailure()) return false;
  return IsValidFile(file) &&
         SetFilePointer(file, static_cast<LONG>(size), nullptr, FILE_BEGIN) == size &&
         SetEndOfFile(file) != 0;
}

u32 FilePosition(FileHandle file) {
  if (InjectedFailure() || !IsValidFile(file)) return 0xFFFFFFFFu;
  return SetFilePointer(file, 0, nullptr, FILE_CURRENT);
}

u32 FileSize(FileHandle file) {
  if (InjectedFailure() || !IsValidFile(file)) return 0xFFFFFFFFu;
  return GetFileSize(file, nullptr);
}

bool CloseFile(FileHandle* file) {
  if (!IsValidFile(*file)) return true;
  // A failure injected here still closes the handle, as a real failed close does.
  bool injected = InjectedFailure();
  BOOL ok = CloseHandle(*file);
  *file = InvalidFile();
  return ok != 0 && !injected;
}

bool SetFileTimes(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                  const FileTime& lastWrite) {
  if (InjectedFailure()) return false;
  FILETIME times[3] = {{creation.low, creation.high},
                       {lastAccess.low, lastAccess.high},
                       {lastWrite.low, lastWrite.high}};
  return IsValidFile(file) && SetFileTime(file, &times[0], &times[1], &times[2]) != 0;
}

bool CopyWholeFile(const char* from, const char* to) {
  if (InjectedFailure()) return false;
  // bFailIfExists: the test for a free name and the copy are then one step, so nothing that
  // appears under the name in between is overwritten.
  return CopyFileA(from, to, TRUE) != 0;
}

bool FileExists(const char* path) {
  if (InjectedFailure()) return false;
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const char* path) {
  if (InjectedFailure()) return false;
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

u32 LastFileError() { return GetLastError(); }

bool RemoveFile(const char* path) {
  if (InjectedFailure()) return false;
  return DeleteFileA(path) != 0;
}

bool RenameFile(const char* from, const char* to) {
  if (InjectedFailure()) return false;
  return MoveFileA(from, to) != 0;
}

bool ReadFileAttributes(const char* path, u32* attributes) {
  if (InjectedFailure()) return false;
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  *attributes = a;
  return true;
}

bool WriteFileAttributes(const char* path, u32 attributes) {
  if (InjectedFailure()) return false;
  return SetFileAttributesA(path, attributes) != 0;
}

bool CreateFolder(const char* path) {
  if (InjectedFailure()) return false;
  return CreateDirectoryA(path, nullptr) != 0;
}

bool SetCurrentFolder(const char* path) {
  if (InjectedFailure()) return false;
  return SetCurrentDirectoryA(path) != 0;
}

bool FindFirstMatch(const char* pattern, u32* size, u32* attributes) {
  if (InjectedFailure()) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  if (size) *size = found.nFileSizeHigh ? 0xFFFFFFFFu : found.nFileSizeLow;
  if (attributes) *attributes = found.dwFileAttributes;
  return true;
}

}  // namespace lading
