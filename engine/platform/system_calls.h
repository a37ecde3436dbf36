// The run-time table of replaceable system calls. Every call that the platform layer makes into
// the system (files, folders, the registry and INI files, the heap, programs, libraries) goes
// through one entry of `gSystemCalls`, which holds the real calls (platform/win32/ or
// platform/posix/) unless a test has put its own function into an entry. Before an entry
// runs, the layer asks the table's `injectFault` entry whether this call is to fail
// (platform/fault_injection.h sets a plan there); by default it answers "no".
//
// One table chosen at run time, not a second compilation of the wrappers: the program that is
// tested is the program that ships, and no link order decides which wrappers a program gets.
#pragma once

#include "platform/fault_site.h"
#include "platform/file.h"
#include "platform/components.h"
#include "platform/library.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell_link.h"
#include "platform/types.h"

namespace lading {

struct SystemCalls {
  // Returns the error that this call at `site` is to fail with, or 0 to make the call.
  u32 (*injectFault)(FaultSite site);
  // Records `error` as the error of the failed file call, where LastFileError finds it.
  void (*noteFileError)(u32 error);

  // Files and folders (platform/file.h).
  FileHandle (*openExistingFile)(const char* path, OpenMode mode);
  FileHandle (*createFileForWrite)(const char* path);
  FileHandle (*createNewFile)(const char* path);
  i32 (*readSome)(FileHandle file, void* buffer, u32 count);
  WriteResult (*writeAll)(FileHandle file, const void* buffer, u32 count);
  bool (*seekFile)(FileHandle file, u32 offset);
  bool (*truncateFile)(FileHandle file, u32 size);
  u32 (*filePosition)(FileHandle file);
  u32 (*fileSize)(FileHandle file);
  bool (*closeFile)(FileHandle* file);
  bool (*setFileTimes)(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                       const FileTime& lastWrite);
  bool (*copyWholeFile)(const char* from, const char* to);
  bool (*fileExists)(const char* path);
  bool (*isExistingFolder)(const char* path);
  bool (*removeFile)(const char* path);
  bool (*renameFile)(const char* from, const char* to);
  bool (*readFileAttributes)(const char* path, u32* attributes);
  bool (*writeFileAttributes)(const char* path, u32 attributes);
  bool (*createFolder)(const char* path);
  bool (*removeFolder)(const char* path);
  bool (*setCurrentFolder)(const char* path);
  bool (*findFirstMatch)(const char* pattern, u32* size, u32* attributes, char* name,
                         u32 nameCapacity);
  bool (*renameAtRestart)(const char* from, const char* to);
  u32 (*shortPathName)(const char* path, char* shortPath, u32 capacity);

  // The registry and INI files (platform/registry.h). The registry's entries return the
  // Windows error (0 for success), as the registry's own calls do.
  u32 (*openRegistryKey)(RegistryRoot root, const char* path, RegistryAccess access,
                         RegistryKey* key);
  u32 (*createRegistryKey)(RegistryRoot root, const char* path, RegistryKey* key);
  u32 (*readRegistryValue)(RegistryKey key, const char* name, u32* type, void* data, u32* size);
  u32 (*writeRegistryValue)(RegistryKey key, const char* name, u32 type, const void* data,
                            u32 size);
  u32 (*deleteRegistryValue)(RegistryKey key, const char* name);
  u32 (*deleteRegistryKey)(RegistryRoot root, const char* path);
  u32 (*registryName)(RegistryKey key, bool ofValue, u32 index, char* name, u32 capacity);
  void (*closeRegistryKey)(RegistryKey key);
  bool (*writeIniText)(const char* file, const char* section, const char* key,
                       const char* value);
  u32 (*readIniEntry)(const char* file, const char* section, const char* key,
                     const char* fallback, char* text, u32 capacity);
  void (*flushIniFile)(const char* file);
  // Expands the environment variables of `text` into `expanded`, as
  // ExpandEnvironmentStrings does: the length needed with its terminator, 0 on failure.
  u32 (*expandEnvironmentText)(const char* text, char* expanded, u32 capacity);

  // The heap (platform/memory.h).
  void* (*allocate)(u32 size, bool zeroed);
  void (*release)(void* block);

  // Programs (platform/process.h).
  ProcessHandle (*startProgram)(const char* commandLine, const char* folder);
  bool (*processRunning)(ProcessHandle process);
  void (*closeProcess)(ProcessHandle process);
  bool (*restartSystem)(bool ntFamily);
  bool (*openWithShell)(const char* path);
  bool (*runCommandLine)(const char* commandLine);

  // Libraries (platform/library.h).
  LibraryHandle (*openLibrary)(const char* name);
  void* (*libraryFunction)(LibraryHandle library, const char* name);
  void (*closeLibrary)(LibraryHandle library);

  // Shell links (platform/shell_link.h).
  i32 (*saveShellLink)(const ShellLinkFields& link, const char* linkPath, char* savedName);

  // Components and fonts (platform/components.h).
  u32 (*setErrorMode)(u32 mode);
  bool (*callGuarded)(void* function, void* argument);
  bool (*registerTypeLibrary)(const char* file, const char* registeredPath);
  bool (*addFontFile)(const char* path);
  bool (*removeFontFile)(const char* path);
  void (*announceFontChange)();
};

// The table every platform call goes through.
extern SystemCalls gSystemCalls;
// The real calls, as the table holds them at start-up.
extern const SystemCalls kRealSystemCalls;

// Puts the real calls back into every entry (tests call it after swapping entries).
inline void RestoreSystemCalls() { gSystemCalls = kRealSystemCalls; }

// The real calls of this platform, which kRealSystemCalls names (platform/win32/ on Windows,
// platform/posix/ natively).
namespace real_calls {
void NoteFileError(u32 error);
FileHandle OpenExistingFile(const char* path, OpenMode mode);
FileHandle CreateFileForWrite(const char* path);
FileHandle CreateNewFile(const char* path);
i32 ReadSome(FileHandle file, void* buffer, u32 count);
WriteResult WriteAll(FileHandle file, const void* buffer, u32 count);
bool SeekFile(FileHandle file, u32 offset);
bool TruncateFile(FileHandle file, u32 size);
u32 FilePosition(FileHandle file);
u32 FileSize(FileHandle file);
bool CloseFile(FileHandle* file);
bool SetFileTimes(FileHandle file, const FileTime& creation, const FileTime& lastAccess,
                  const FileTime& lastWrite);
bool CopyWholeFile(const char* from, const char* to);
bool FileExists(const char* path);
bool IsExistingFolder(const char* path);
bool RemoveFile(const char* path);
bool RenameFile(const char* from, const char* to);
bool ReadFileAttributes(const char* path, u32* attributes);
bool WriteFileAttributes(const char* path, u32 attributes);
bool CreateFolder(const char* path);
bool RemoveFolder(const char* path);
bool SetCurrentFolder(const char* path);
bool FindFirstMatch(const char* pattern, u32* size, u32* attributes, char* name,
                    u32 nameCapacity);
bool RenameAtRestart(const char* from, const char* to);
u32 ShortPathName(const char* path, char* shortPath, u32 capacity);

u32 OpenRegistryKey(RegistryRoot root, const char* path, RegistryAccess access, RegistryKey* key);
u32 CreateRegistryKey(RegistryRoot root, const char* path, RegistryKey* key);
u32 ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size);
u32 WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size);
u32 DeleteRegistryValue(RegistryKey key, const char* name);
u32 DeleteRegistryKey(RegistryRoot root, const char* path);
u32 RegistryName(RegistryKey key, bool ofValue, u32 index, char* name, u32 capacity);
void CloseRegistryKey(RegistryKey key);
bool WriteIniText(const char* file, const char* section, const char* key, const char* value);
u32 ReadIniEntry(const char* file, const char* section, const char* key, const char* fallback,
                char* text, u32 capacity);
void FlushIniFile(const char* file);
u32 ExpandEnvironmentText(const char* text, char* expanded, u32 capacity);

void* Allocate(u32 size, bool zeroed);
void Release(void* block);

ProcessHandle StartProgram(const char* commandLine, const char* folder);
bool ProcessRunning(ProcessHandle process);
void CloseProcess(ProcessHandle process);
bool RestartSystem(bool ntFamily);
bool OpenWithShell(const char* path);
bool RunCommandLine(const char* commandLine);

LibraryHandle OpenLibrary(const char* name);
void* LibraryFunction(LibraryHandle library, const char* name);
void CloseLibrary(LibraryHandle library);

i32 SaveShellLink(const ShellLinkFields& link, const char* linkPath, char* savedName);
u32 SetErrorMode(u32 mode);
bool CallGuarded(void* function, void* argument);
bool RegisterTypeLibrary(const char* file, const char* registeredPath);
bool AddFontFile(const char* path);
bool RemoveFontFile(const char* path);
void AnnounceFontChange();
}  // namespace real_calls

}  // namespace lading
