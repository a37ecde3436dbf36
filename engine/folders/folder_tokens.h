// The known folder variables and how a value is chosen from what the system answered. The
// choice is kept apart from the lookups so that the fallbacks for each Windows version can be
// tried with any answers, on any machine.
#pragma once

#include "platform/types.h"

namespace lading {

enum class FolderToken : u8 {
  Unknown = 0,
  Windows,
  System,
  TempDir,
  CommonFiles,
  ProgramFiles,
  MyDocuments,
  AppData,
  LocalAppData,
  AllUsersAppData,
  UserDir,
  AllUsersDir,
  InstallDir,
  SourceDir,
  Date
};

// The token in `text` (both '#' included), compared without case; Unknown for anything else.
FolderToken IdentifyFolderToken(const char* text);

// True for the tokens whose fallbacks start from the user's AppData folder or the Windows
// folder.
bool UsesAppDataFallbacks(FolderToken token);

// What the system answered for one token; null where a lookup failed or was not made.
struct FolderAnswers {
  const char* own;           // the token's own lookup: directory, registry value or shell folder
  const char* appData;       // the shell's CSIDL_APPDATA
  const char* windows;       // the Windows folder
  const char* programFiles;  // "ProgramFilesDir", for #CommonFiles#
  bool ntFamily;             // per-user and all-users folders exist
};

// Writes the value of a system-folder token (Windows to AllUsersDir) into `value` (260 bytes)
// and returns true; returns false, leaving `value` untouched, when neither the lookup nor a
// fallback gives one (the token then stays in the text).
bool ChooseFolderValue(FolderToken token, const FolderAnswers& answers, char* value);

// The number #Date# stands for: year * 10000 + month * 100 + day.
u32 DateNumber(u32 year, u32 month, u32 day);

}  // namespace lading
