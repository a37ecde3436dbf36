// Native file layer: POSIX descriptors carried in the handle value (descriptor + 1, so that
// neither null nor the invalid value is ever a valid handle). Failures are reported with the
// Windows error numbers of platform/file.h; a file without its owner's write permission is
// what this layer calls read-only.
#include "platform/file.h"

#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace {

u32 gLastError;

int Descriptor(FileHandle h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)) - 1; }
FileHandle FromDescriptor(int fd) {
  return fd < 0 ? InvalidFile() : reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd + 1));
}

// Remembers errno as the Windows error that the same failure gives there.
void NoteErrno() {
  switch (errno) {
    case ENOENT: gLastError = file_error::kFileNotFound; break;
    case ENOTDIR: gLastError = file_error::kPathNotFound; break;
    case EEXIST: gLastError = file_error::kAlreadyExists; break;
    case EBUSY: gLastError = file_error::kSharingViolation; break;
    default: gLastError = file_error::kAccessDenied; break;
  }
}

u32 AttributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return kAttributeDirectory;
  return (st.st_mode & S_IWUSR) ? kAttributeNormal : kAttributeReadOnly;
}

// Reports the result of a call that sets errno on failure.
bool Succeeded(int rc) {
  if (rc == 0) return true;
  NoteErrno();
  return false;
}

}  // namespace

u32 LastFileError() { return gLastError; }

namespace real_calls {

void NoteFileError(u32 error) { gLastError = error; }

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  int flags = mode == OpenMode::ReadShared ? O_RDONLY
              : mode == OpenMode::WriteExclusive ? O_WRONLY
                                                 : O_RDWR;
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) NoteErrno();
  return FromDescriptor(fd);
}

FileHandle CreateFileForWrite(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) NoteErrno();
  return FromDescriptor(fd);
}

FileHandle CreateNewFile(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    NoteErrno();
    // CreateFile's own answer for a name in use.
    if (errno == EEXIST) gLastError = file_error::kFileExists;
  }
  return FromDescriptor(fd);
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  if (!IsValidFile(file)) return -1;
  u32 total = 0;
  while (total < count) {
    ssize_t n = read(Descriptor(file), static_cast<char*>(buffer) + total, count - total);
    if (n < 0) {
      NoteErrno();
      return -1;
    }
    if (n == 0) break;
    total += static_cast<u32>(n);
  }
  return static_cast<i32>(total);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  if (!IsValidFile(file)) return WriteResult::Failed;
  u32 total = 0;
  while (total < count) {
    ssize_t n = write(Descriptor(file), static_cast<const char*>(buffer) + total, count - total);
    if (n < 0) {
      NoteErrno();
      return WriteResult::Failed;
    }
    if (n == 0) return WriteResult::Short;
    total += static_cast<u32>(n);
  }
  return WriteResult::Written;
}

bool SeekFile(FileHandle file, u32 offset) {
  return IsValidFile(file) && lseek(Descriptor(file), offset, SEEK_SET) == static_cast<off_t>(offset);
}

bool TruncateFile(FileHandle file, u32 size) {
  if (ftruncate(Descriptor(file), size) != 0 ||
      lseek(Descriptor(file), size, SEEK_SET) != static_cast<off_t>(size)) {
    NoteErrno();
    return false;
  }
  return true;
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
  return Succeeded(rc);
}

namespace {

// Seconds and nanoseconds since 1970 of a FILETIME (100 ns units since 1601).
struct timespec UnixTime(const FileTime& time) {
  constexpr uint64_t kEpochDifference = 116444736000000000ull;  // 1601 to 1970 in 100 ns
  uint64_t ticks = (static_cast<uint64_t>(time.high) << 32) | time.low;
  ticks = ticks > kEpochDifference ? ticks - kEpochDifference : 0;
  struct timespec t;
  t.tv_sec = static_cast<time_t>(ticks / 10000000u);
  t.tv_nsec = static_cast<long>((ticks % 10000000u) * 100u);
  return t;
}

}  // namespace

bool SetFileTimes(FileHandle file, const FileTime&, const FileTime& lastAccess,
                  const FileTime& lastWrite) {
  if (!IsValidFile(file)) return false;
  struct timespec times[2] = {UnixTime(lastAccess), UnixTime(lastWrite)};
  return Succeeded(futimens(Descriptor(file), times));
}

bool CopyWholeFile(const char* from, const char* to) {
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    NoteErrno();
    return false;
  }
  struct stat st;
  int out = fstat(in, &st) == 0 ? open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777)
                                : -1;
  bool ok = out >= 0;
  if (!ok) NoteErrno();
  char block[16384];
  while (ok) {
    ssize_t n = read(in, block, sizeof block);
    if (n == 0) break;
    ok = n > 0 && write(out, block, static_cast<size_t>(n)) == n;
    if (!ok) NoteErrno();
  }
  if (out >= 0 && close(out) != 0 && ok) {
    NoteErrno();
    ok = false;
  }
  close(in);
  return ok;
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExistingFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}


bool RemoveFile(const char* path) {
  struct stat st;
  // Windows refuses to delete a folder as a file, and says so with "access denied".
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
    gLastError = file_error::kAccessDenied;
    return false;
  }
  return Succeeded(unlink(path));
}

bool RenameFile(const char* from, const char* to) {
  struct stat st;
  // rename() would replace the target; the Windows rename never does.
  if (lstat(to, &st) == 0) {
    gLastError = file_error::kAlreadyExists;
    return false;
  }
  return Succeeded(rename(from, to));
}

bool ReadFileAttributes(const char* path, u32* attributes) {
  struct stat st;
  if (!Succeeded(stat(path, &st))) return false;
  *attributes = AttributesOf(st);
  return true;
}

bool WriteFileAttributes(const char* path, u32 attributes) {
  struct stat st;
  if (!Succeeded(stat(path, &st))) return false;
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kAttributeReadOnly) ? (mode & ~0222) : (mode | S_IWUSR);
  return Succeeded(chmod(path, mode));
}

bool CreateFolder(const char* path) {
  return Succeeded(mkdir(path, 0755));
}

bool SetCurrentFolder(const char* path) {
  return Succeeded(chdir(path));
}

bool FindFirstMatch(const char* pattern, u32* size, u32* attributes, char* name,
                    u32 nameCapacity) {
  // Backslashes are ordinary characters of native names, not escapes.
  glob_t found;
  if (glob(pattern, GLOB_NOESCAPE, nullptr, &found) != 0 || found.gl_pathc == 0) {
    globfree(&found);
    gLastError = file_error::kFileNotFound;
    return false;
  }
  struct stat st;
  bool ok = stat(found.gl_pathv[0], &st) == 0;
  if (ok && name) {
    const char* slash = FindLast(found.gl_pathv[0], '/');
    CopyText(name, slash ? slash + 1 : found.gl_pathv[0], nameCapacity);
  }
  globfree(&found);
  if (!ok) {
    NoteErrno();
    return false;
  }
  if (size) *size = st.st_size > 0xFFFFFFFEll ? 0xFFFFFFFFu : static_cast<u32>(st.st_size);
  if (attributes) *attributes = AttributesOf(st);
  return true;
}

bool RemoveFolder(const char* path) { return Succeeded(rmdir(path)); }

// Native systems keep no queue of renames for the next start.
bool RenameAtRestart(const char*, const char*) {
  gLastError = file_error::kAccessDenied;
  return false;
}

// Native names have no 8.3 form: the name stands as it is.
u32 ShortPathName(const char* path, char* shortPath, u32 capacity) {
  struct stat st;
  if (!Succeeded(stat(path, &st))) return 0;
  u32 length = TextLength(path);
  if (length >= capacity) return length + 1;
  CopyText(shortPath, path, capacity);
  return length;
}

}  // namespace real_calls
}  // namespace lading
