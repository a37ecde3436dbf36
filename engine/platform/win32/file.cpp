// Windows file layer over kernel32.
#include "platform/file.h"

#include <windows.h>

namespace lading {

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  DWORD access = mode == OpenMode::ReadShared ? GENERIC_READ
                 : mode == OpenMode::WriteExclusive ? GENERIC_WRITE
                                                    : GENERIC_READ | GENERIC_WRITE;
  DWORD share = mode == OpenMode::WriteExclusive ? 0 : FILE_SHARE_READ;
  return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileHandle CreateFileForWrite(const char* path) {
  return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  DWORD got = 0;
  if (!IsValidFile(file) || !ReadFile(file, buffer, count, &got, nullptr)) return -1;
  return static_cast<i32>(got);
}

bool ReadExact(FileHandle file, void* buffer, u32 count) {
  return ReadSome(file, buffer, count) == static_cast<i32>(count);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  DWORD written = 0;
  if (!IsValidFile(file) || !WriteFile(file, buffer, count, &written, nullptr))
    return WriteResult::Failed;
  return written == count ? WriteResult::Written : WriteResult::Short;
}

bool SeekFile(FileHandle file, u32 offset) {
  return IsValidFile(file) &&
         SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
}

u32 FilePosition(FileHandle file) {
  if (!IsValidFile(file)) return 0xFFFFFFFFu;
  return SetFilePointer(file, 0, nullptr, FILE_CURRENT);
}

u32 FileSize(FileHandle file) {
  if (!IsValidFile(file)) return 0xFFFFFFFFu;
  return GetFileSize(file, nullptr);
}

bool CloseFile(FileHandle* file) {
  if (!IsValidFile(*file)) return true;
  BOOL ok = CloseHandle(*file);
  *file = InvalidFile();
  return ok != 0;
}

bool FileExists(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace lading
