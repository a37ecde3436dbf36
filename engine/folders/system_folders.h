// Where the running system keeps its folders: the lookups behind folder variables and
// destination kinds. Each writes a path of at most 259 characters into a 260-byte buffer and
// returns false, leaving the buffer as it was, when the system cannot name the folder.
// Native builds have none of these places: their stand-ins answer "not found".
#pragma once

#include "platform/types.h"

namespace lading {

// CSIDL_ values of the special folders the engine asks for.
constexpr i32 kFolderPersonal = 0x05;            // My Documents
constexpr i32 kFolderDesktopDirectory = 0x10;
constexpr i32 kFolderFonts = 0x14;
constexpr i32 kFolderCommonDesktopDirectory = 0x19;
constexpr i32 kFolderAppData = 0x1a;
constexpr i32 kFolderLocalAppData = 0x1c;
constexpr i32 kFolderCommonAppData = 0x23;
constexpr i32 kFolderProfile = 0x28;

bool GetShellFolder(char* buffer, i32 folderId);
// The file-system path of the shell's item list `items` (an ITEMIDLIST); the list is released
// to the shell's allocator either way. False, and the buffer unchanged, when the item has no
// path.
bool TakeShellItemPath(void* items, char* buffer);
bool LookupWindowsFolder(char* buffer);
bool LookupSystemFolder(char* buffer);
// The temporary folder as the system gives it, usually with a final "\".
bool LookupTempFolder(char* buffer);

// The folder where the version service puts the shared file `baseName` for an application in
// `applicationFolder` (no final "\"); `inUse` tells that the version service found the
// existing file in use. False when it recommends no folder.
bool FindSharedFileFolder(const char* baseName, const char* applicationFolder, char* buffer,
                          bool* inUse);

// Today's local date as year * 10000 + month * 100 + day.
u32 TodayAsNumber();

// For IsFileLocked: a read-only file is made writable for the test and made read-only again.
enum class ReadOnlyState : u8 { NotReadOnly = 1, MadeWritable = 2, StaysReadOnly = 3 };
ReadOnlyState MakeWritableForTest(const char* path);
void RestoreReadOnly(const char* path);

}  // namespace lading
