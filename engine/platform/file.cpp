// The file layer's calls, each through its entry of the table of system calls after asking
// whether a test has told it to fail. An injected failure leaves its error where LastFileError
// reads it, as a real failure does.
#include "platform/file.h"

#include "platform/system_calls.h"

namespace lading {
namespace {

// A true result means the caller must return its own failure value without reaching the system. A
// nonzero error is first passed to noteFileError.
bool InjectedFailure() {
  u32 error = gSystemCalls.injectFault(FaultSite::File);
  if (error == 0) return false;
  gSystemCalls.noteFileError(error);
  return true;
}

}  // namespace

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  // An injected failure returns InvalidFile(), the value a failed real open gives.
  if (InjectedFailure()) return InvalidFile();
  return gSystemCalls.openExistingFile(path, mode);
}

FileHandle CreateFileForWrite(const char* path) {
  if (InjectedFailure()) return InvalidFile();
  return gSystemCalls.createFileForWrite(path);
}

FileHandle CreateNewFile(const char* path) {
  if (InjectedFailure()) return InvalidFile();
  return gSystemCalls.createNewFile(path);
}

i32 ReadSome(FileHandle file, void* buffer, u32 count) {
  // The injection question comes before the handle test, so a call with an invalid handle is still
  // counted in the file group.
  if (InjectedFailure() || !IsValidFile(file)) return -1;
  return gSystemCalls.readSome(file, buffer, count);
}

bool ReadExact(FileHandle file, void* buffer, u32 count) {
  // A short read and -1 both give false; for example, 5 bytes read out of 8 is a failure.
  return ReadSome(file, buffer, count) == static_cast<i32>(count);
}

WriteResult WriteAll(FileHandle file, const void* buffer, u32 count) {
  if (InjectedFailure() || !IsValidFile(file)) return WriteResult::Failed;
  return gSystemCalls.writeAll(file, buffer, count);
}

bool SeekFile(FileHandle file, u32 offset) {
  if (InjectedFailure() || !IsValidFile(file)) return false;
  return gSystemCalls.seekFile(file, offset);
}

bool TruncateFile(FileHandle file, u32 size) {
  if (InjectedFailure() || !IsValidFile(file)) return false;
  return gSystemCalls.truncateFile(file, size);
}

u32 FilePosition(FileHandle file) {
  // 0xFFFFFFFF is the failure sentinel that callers such as ReadChunk test for.
  if (InjectedFailure() || !IsValidFile(file)) return 0xFFFFFFFFu;
  return gSystemCalls.filePosition(file);
}

u32 FileSize(FileHandle file) {
  if (InjectedFailure() || !IsValidFile(file)) return 0xFFFFFFFFu;
  return gSystemCalls.fileSize(file);
}

bool CloseFile(FileHandle* file) {
  // An invalid handle returns true without being counted, so closing twice is harmless.
  if (!IsValidFile(*file)) return true;
  // A failure injected here still closes the handle, as a real failed close does.
  bool injected = InjectedFailure();
  bool closed = gSystemCalls.closeFile(file);
  *file = InvalidFile();
  // An injected failure reports false even when the real close succeeded, and the handle is
  // invalidated either way.
  return closed && !injected;
}

bool SetFileTimes(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                  const FileTime& lastWrite) {
  if (InjectedFailure() || !IsValidFile(file)) return false;
  return gSystemCalls.setFileTimes(file, creation, lastAccess, lastWrite);
}

bool CopyWholeFile(const char* from, const char* to) {
  if (InjectedFailure()) return false;
  return gSystemCalls.copyWholeFile(from, to);
}

bool FileExists(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.fileExists(path);
}

bool IsExistingFolder(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.isExistingFolder(path);
}

bool RemoveFile(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.removeFile(path);
}

bool RenameFile(const char* from, const char* to) {
  if (InjectedFailure()) return false;
  return gSystemCalls.renameFile(from, to);
}

bool ReadFileAttributes(const char* path, u32* attributes) {
  if (InjectedFailure()) return false;
  return gSystemCalls.readFileAttributes(path, attributes);
}

bool WriteFileAttributes(const char* path, u32 attributes) {
  if (InjectedFailure()) return false;
  return gSystemCalls.writeFileAttributes(path, attributes);
}

bool CreateFolder(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.createFolder(path);
}

bool RemoveFolder(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.removeFolder(path);
}

bool SetCurrentFolder(const char* path) {
  if (InjectedFailure()) return false;
  return gSystemCalls.setCurrentFolder(path);
}

bool FindFirstMatch(const char* pattern, u32* size, u32* attributes) {
  if (InjectedFailure()) return false;
  // A null name with capacity 0 asks only for the size and attributes.
  return gSystemCalls.findFirstMatch(pattern, size, attributes, nullptr, 0);
}

bool FindFirstMatchName(const char* pattern, char* name, u32 capacity) {
  // The name is emptied before anything can fail, so every false result leaves it empty, provided
  // capacity is nonzero.
  if (capacity) name[0] = 0;
  if (InjectedFailure()) return false;
  return gSystemCalls.findFirstMatch(pattern, nullptr, nullptr, name, capacity);
}

bool RenameAtRestart(const char* from, const char* to) {
  if (InjectedFailure()) return false;
  return gSystemCalls.renameAtRestart(from, to);
}

bool ShortPathName(const char* path, char* shortPath, u32 capacity) {
  if (InjectedFailure()) return false;
  u32 n = gSystemCalls.shortPathName(path, shortPath, capacity);
  // 0 is failure, and a result of `capacity` or more counts as not fitting. For example, capacity
  // 260 with a result of 300 gives false.
  return n != 0 && n < capacity;
}

}  // namespace lading
