// Native file layer: POSIX descriptors carried in the handle value (descriptor + 1, so that
// neither null nor the invalid value is ever a valid handle).
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lading {
namespace {

int Descriptor(FileHandle h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)) - 1; }
FileHandle FromDescriptor(int fd) {
  return fd < 0 ? InvalidFile() : reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd + 1));
}

}  // namespace

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  int flags = mode == OpenMode::ReadShared ? O_RDONLY
              : mode == OpenMode::WriteExclusive ? O_WRONLY
                                                 : O_RDWR;
  return FromDescriptor(open(path, flags | O_CLOEXEC));
}

FileHandle CreateFileForWrite(const char* path) {
  return FromDescriptor(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  if (!IsValidFile(file)) return -1;
  u32 total = 0;
  while (total < count) {
    ssize_t n = read(Descriptor(file), static_cast<char*>(buffer) + total, count - total);
    if (n < 0) return -1;
    if (n == 0) break;
    total += static_cast<u32>(n);
  }
  return static_cast<i32>(total);
}

bool ReadExact(FileHandle file, void* buffer, u32 count) {
  return ReadSome(file, buffer, count) == static_cast<i32>(count);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  if (!IsValidFile(file)) return WriteResult::Failed;
  u32 total = 0;
  while (total < count) {
    ssize_t n = write(Descriptor(file), static_cast<const char*>(buffer) + total, count - total);
    if (n < 0) return WriteResult::Failed;
    if (n == 0) return WriteResult::Short;
    total += static_cast<u32>(n);
  }
  return WriteResult::Written;
}

bool SeekFile(FileHandle file, u32 offset) {
  return IsValidFile(file) && lseek(Descriptor(file), offset, SEEK_SET) == static_cast<off_t>(offset);
}

u32 FilePosition(FileHandle file) {
  if (!IsValidFile(file)) return 0xFFFFFFFFu;
  off_t at = lseek(Descriptor(file), 0, SEEK_CUR);
  return at < 0 ? 0xFFFFFFFFu : static_cast<u32>(at);
}

u32 FileSize(FileHandle file) {
  struct stat st;
  if (!IsValidFile(file) || fstat(Descriptor(file), &st) != 0) return 0xFFFFFFFFu;
  return st.st_size > 0xFFFFFFFEll ? 0xFFFFFFFEu : static_cast<u32>(st.st_size);
}

bool CloseFile(FileHandle* file) {
  if (!IsValidFile(*file)) return true;
  int rc = close(Descriptor(*file));
  *file = InvalidFile();
  return rc == 0;
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExistingFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace lading
