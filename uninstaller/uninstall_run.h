// The one record of an uninstaller run, and the steps that act on Windows (files *_win32.cpp).
#pragma once

#include "command_line.h"
#include "platform/types.h"
#include "uninstall_data.h"

namespace lading {

constexpr u32 kMaxProtectedFolders = 24;

struct UninstallRun {
  u32 switches;                     // UninstallSwitch bits
  bool ntFamily;
  u8* fileBytes;                    // the whole own file
  u32 fileSize;
  UninstallLog log;
  char ownPath[kPathCapacity];
  char ownShortPath[kPathCapacity]; // 8.3 form, to recognise the own file under either name
  char ownFolder[kPathCapacity];    // with its final "\"
  // Folders that are never removed, nor any folder above them: the system's special folders.
  char* protectedFolders;           // kMaxProtectedFolders paths of kPathCapacity bytes
  u32 protectedCount;
  bool restartNeeded;               // a file waits for the next start of Windows
  bool fontsChanged;
};

// uninstall_flow_win32.cpp: the whole run. Exit codes: 0 done, 1 the user declined, 2 the
// uninstall data is damaged or missing (then nothing at all has been removed).
constexpr u32 kExitDone = 0;
constexpr u32 kExitDeclined = 1;
constexpr u32 kExitDamaged = 2;
// The uninstaller does not run where the product registered it; nothing was removed.
constexpr u32 kExitNotRegisteredHere = 3;
u32 RunUninstaller(UninstallRun* run);
bool IsNtFamily();

// own_file_win32.cpp: the own path, folder and file bytes; false when the file cannot be read.
bool LoadOwnFile(UninstallRun* run);
// True when `path` names this uninstaller's own file.
bool IsOwnFile(const UninstallRun& run, const char* path);
// True when `path` names a file in the uninstaller's own folder: relative records resolve to
// the same files from there, whatever the file's name.
bool IsInOwnFolder(const UninstallRun& run, const char* path);
// GetFullPathNameA into a 260-byte buffer: "." and ".." resolved, so that folders can be
// compared as text. False when the path does not fit.
bool FullPathOf(const char* path, char* out);
// The same for a folder, without its final "\" (a drive root keeps it).
bool FullFolderOf(const char* path, char* out);
// The full path a file record names (its folder alone when the name is empty).
bool RecordFullPath(const UninstallRun& run, const FileRecord& record, char* out);

// protected_folders_win32.cpp
void CollectProtectedFolders(UninstallRun* run);
bool IsProtectedFolder(const UninstallRun& run, const char* folder);

// messages_win32.cpp: false when the user declined the question.
bool ConfirmRemoval(const UninstallRun& run);
void ShowNotice(const UninstallRun& run, u32 textIndex);
// Asks (default No) whether the files recorded beside the uninstaller may go from its folder,
// which no registration confirms; false unless the user answered Yes.
bool ConfirmRemovalHere(const UninstallRun& run);
// Tells that this file is not the uninstaller that the product registered.
void ShowNotRegisteredHere(const UninstallRun& run);

// remove_ini_win32.cpp, remove_files_win32.cpp, remove_shortcuts_win32.cpp,
// remove_registry_win32.cpp, remove_folders_win32.cpp: the removal steps, in this order.
void RemoveIniEntries(UninstallRun* run);
void RemoveInstalledFiles(UninstallRun* run);
void RemoveShortcuts(UninstallRun* run);
void RemoveRegistryEntries(UninstallRun* run);
void RemoveFolders(UninstallRun* run);

// remove_registry_win32.cpp: whose the Uninstall entry is that an Uninstall key section
// (0x123A) names.
enum class UninstallEntryOwner : u8 {
  NoEntry = 0,    // no such key (or its name does not fit)
  NoCommand = 1,  // the key has no "UninstallString"
  ThisFile = 2,   // "UninstallString" names this uninstaller
  OtherFile = 3,  // it names another file, or cannot be read
  ThisFolder = 4, // it names another file in this uninstaller's folder (a copy run beside it)
};
UninstallEntryOwner OwnerOfUninstallEntry(const UninstallRun& run, const SectionView& section);

// run_place_win32.cpp: where the uninstaller runs, measured against the log. Relative records
// (".", ".\sub") name files beside the uninstaller wherever its file now lies, so they are
// trusted only where the product registered this file.
enum class RunPlace : u8 {
  Invalid = 0,
  Registered = 1,    // an Uninstall entry of the log names this file, or no record is relative
  Unconfirmed = 2,   // no Uninstall entry of the log says where the product's uninstaller lies
  Elsewhere = 3,     // the log's Uninstall entries name other files: this one is a copy
};
RunPlace FindRunPlace(const UninstallRun& run);

// delete_at_restart_win32.cpp: true when the deletion was arranged.
bool DeleteAtRestart(const UninstallRun& run, const char* path);
// Deletes a file now (read-only or not), or at the next start of Windows when it is in use.
void DeleteRecordedFile(UninstallRun* run, const char* path);

// component_win32.cpp: unregisters a type library (FileRecordTypeLibrary in `recordFlags`),
// else calls the library's "DllUnregisterServer"; a fault inside it is caught.
void UnregisterComponent(const char* path, u8 recordFlags);

// fonts_win32.cpp: removes the font resource and its value under the Fonts key.
void RemoveFontRegistration(UninstallRun* run, const char* path);

// self_delete_win32.cpp: writes and starts the batch file; false when that failed.
bool StartSelfDelete(UninstallRun* run);

}  // namespace lading
