// The file layer: every file the engine touches goes through these helpers, so that a read
// or write is either complete or reported, and tests can make any call fail
// (platform/fault_injection.h).
#pragma once

#include "platform/types.h"

namespace lading {

using FileHandle = void*;
// Same value as Windows' INVALID_HANDLE_VALUE, so handles pass through unchanged.
inline FileHandle InvalidFile() { return reinterpret_cast<FileHandle>(static_cast<intptr_t>(-1)); }
inline bool IsValidFile(FileHandle h) { return h != InvalidFile() && h != nullptr; }

enum class OpenMode : u8 {
  ReadShared = 1,      // read; others may read
  WriteExclusive = 2,  // write; no sharing; the file must exist
  ReadWriteShared = 3  // read and write; others may read; the file must exist
};

enum class WriteResult : u8 { Written = 0, Failed = 1, Short = 2 /* disk full */ };

FileHandle OpenExistingFile(const char* path, OpenMode mode);
// Creates or truncates; write access; no sharing.
FileHandle CreateFileForWrite(const char* path);
// Creates a file that must not exist yet (fails with kFileExists or kAlreadyExists when
// something has the name); write access; no sharing.
FileHandle CreateNewFile(const char* path);
// True only when all `count` bytes were read.
bool ReadExact(FileHandle file, void* buffer, u32 count);
// Reads up to `count` bytes; returns the number read, or -1 on failure.
i32 ReadSome(FileHandle file, void* buffer, u32 count);
WriteResult WriteAll(FileHandle file, const void* buffer, u32 count);
bool SeekFile(FileHandle file, u32 offset);
// Cuts the file (open for writing) to `size` bytes and leaves its position there.
bool TruncateFile(FileHandle file, u32 size);
// Current read position, or 0xFFFFFFFF on failure.
u32 FilePosition(FileHandle file);
// Size in bytes, or 0xFFFFFFFF on failure.
u32 FileSize(FileHandle file);
// Closes and invalidates the handle; false when closing reported an error (for a written
// file that means its data may not have reached the disk). Closing an invalid handle is true.
bool CloseFile(FileHandle* file);
bool FileExists(const char* path);

// A Windows FILETIME: 100-nanosecond intervals since 1 January 1601 (UTC), in two halves.
struct FileTime {
  u32 low;
  u32 high;
};

// Gives a file opened for writing its creation, last access and last write times. Natively
// only the last access and last write times exist.
bool SetFileTimes(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                  const FileTime& lastWrite);
// Copies the file `from` to a new file `to`; fails with kFileExists (natively kAlreadyExists
// may come instead) when something already has that name, which stays as it was.
bool CopyWholeFile(const char* from, const char* to);
bool IsExistingFolder(const char* path);

// ---- Names, attributes and folders ---------------------------------------------------------

// Windows error codes; the native layer reports its failures with the same numbers.
namespace file_error {
constexpr u32 kFileNotFound = 2;
constexpr u32 kPathNotFound = 3;
constexpr u32 kAccessDenied = 5;
constexpr u32 kSharingViolation = 32;
constexpr u32 kLockViolation = 33;
constexpr u32 kFileExists = 80;
constexpr u32 kAlreadyExists = 183;
}  // namespace file_error

// File attributes as Windows numbers them.
constexpr u32 kAttributeReadOnly = 0x01;
constexpr u32 kAttributeDirectory = 0x10;
constexpr u32 kAttributeNormal = 0x80;

// The error of the last call of this layer that failed.
u32 LastFileError();
bool RemoveFile(const char* path);
// Gives `from` the name `to` on the same volume; fails with kAlreadyExists when `to` exists.
bool RenameFile(const char* from, const char* to);
// False when nothing exists at `path`.
bool ReadFileAttributes(const char* path, u32* attributes);
bool WriteFileAttributes(const char* path, u32 attributes);
bool CreateFolder(const char* path);
// Removes an empty folder.
bool RemoveFolder(const char* path);
bool SetCurrentFolder(const char* path);
// The first file or folder that `pattern` (which may hold "*" and "?") matches; false when
// there is none. `size` (0xFFFFFFFF for 4 GB or more) and `attributes` may be null.
bool FindFirstMatch(const char* pattern, u32* size, u32* attributes);
// The name (without its folder) of the first file or folder that `pattern` matches, as the file
// system stores it; false, with `name` empty, when there is none.
bool FindFirstMatchName(const char* pattern, char* name, u32 capacity);
// Renames `from` to `to` when Windows next starts (the NT family's queue of pending renames);
// `to` null deletes `from` then. An existing `to` is replaced.
bool RenameAtRestart(const char* from, const char* to);
// The 8.3 form of an existing `path`; false when it has none or it does not fit `capacity`.
bool ShortPathName(const char* path, char* shortPath, u32 capacity);

}  // namespace lading
