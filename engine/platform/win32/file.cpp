// The real file calls over kernel32, as the table of system calls holds them
// (platform/system_calls.h). Failures leave their error as the thread's last error.
#include <windows.h>

#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {

// The thread's last error, which both the real calls and NoteFileError set, so an injected failure
// reports the error it was injected with.
u32 LastFileError() { return GetLastError(); }

namespace real_calls {

void NoteFileError(u32 error) { SetLastError(error); }

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  // ReadShared opens for reading only and WriteExclusive for writing only; any other mode opens
  // for both.
  DWORD access = mode == OpenMode::ReadShared ? GENERIC_READ
                 : mode == OpenMode::WriteExclusive ? GENERIC_WRITE
                                                    : GENERIC_READ | GENERIC_WRITE;
  // WriteExclusive shares nothing with other openers; every other mode lets other openers read the
  // file.
  DWORD share = mode == OpenMode::WriteExclusive ? 0 : FILE_SHARE_READ;
  return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileHandle CreateFileForWrite(const char* path) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileHandle CreateNewFile(const char* path) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  DWORD got = 0;
  // -1 marks a failure; 0 with success means the end of the file was reached.
  if (!ReadFile(file, buffer, count, &got, nullptr)) return -1;
  return static_cast<i32>(got);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  DWORD written = 0;
  if (!WriteFile(file, buffer, count, &written, nullptr)) return WriteResult::Failed;
  // A call that succeeds but writes fewer than `count` bytes is reported as Short, not Failed, so
  // the caller can tell the two cases apart.
  return written == count ? WriteResult::Written : WriteResult::Short;
}

bool SeekFile(FileHandle file, u32 offset) {
  // SetFilePointer returns the new position, so success means that position equals the offset
  // asked for.
  return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
}

bool TruncateFile(FileHandle file, u32 size) {
  return SetFilePointer(file, static_cast<LONG>(size), nullptr, FILE_BEGIN) == size &&
         SetEndOfFile(file) != 0;
}

u32 FilePosition(FileHandle file) { return SetFilePointer(file, 0, nullptr, FILE_CURRENT); }

u32 FileSize(FileHandle file) { return GetFileSize(file, nullptr); }

bool CloseFile(FileHandle* file) {
  // The caller's handle is reset to InvalidFile() even when the close fails, so a later close
  // cannot act on a handle value the system has since reused.
  BOOL ok = CloseHandle(*file);
  *file = InvalidFile();
  return ok != 0;
}

bool SetFileTimes(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                  const FileTime& lastWrite) {
  FILETIME times[3] = {{creation.low, creation.high},
                       {lastAccess.low, lastAccess.high},
                       {lastWrite.low, lastWrite.high}};
  return SetFileTime(file, &times[0], &times[1], &times[2]) != 0;
}

// bFailIfExists: the test for a free name and the copy are then one step, so nothing that
// appears under the name in between is overwritten.
bool CopyWholeFile(const char* from, const char* to) { return CopyFileA(from, to, TRUE) != 0; }

// A folder does not count as a file here; IsExistingFolder tests for the opposite case.
bool FileExists(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }

bool RenameFile(const char* from, const char* to) { return MoveFileA(from, to) != 0; }

bool ReadFileAttributes(const char* path, u32* attributes) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  *attributes = a;
  return true;
}

bool WriteFileAttributes(const char* path, u32 attributes) {
  return SetFileAttributesA(path, attributes) != 0;
}

bool CreateFolder(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }

bool RemoveFolder(const char* path) { return RemoveDirectoryA(path) != 0; }

bool SetCurrentFolder(const char* path) { return SetCurrentDirectoryA(path) != 0; }

bool FindFirstMatch(const char* pattern, u32* size, u32* attributes, char* name,
                    u32 nameCapacity) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  // A file of 4 GiB or more cannot be given as a u32 size, so its size is reported as 0xFFFFFFFF.
  if (size) *size = found.nFileSizeHigh ? 0xFFFFFFFFu : found.nFileSizeLow;
  if (attributes) *attributes = found.dwFileAttributes;
  if (name) CopyText(name, found.cFileName, nameCapacity);
  return true;
}

bool RenameAtRestart(const char* from, const char* to) {
  // With a null `to`, MoveFileEx deletes `from` at the next restart; replacing an existing file is
  // only asked for when there is a destination.
  DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT | (to ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExA(from, to, flags) != 0;
}

u32 ShortPathName(const char* path, char* shortPath, u32 capacity) {
  return GetShortPathNameA(path, shortPath, capacity);
}

}  // namespace real_calls
}  // namespace lading
