// Native builds run on no Windows: there is no Windows, system or shell folder and no
// registry, so every such lookup answers "not found" and the token stays in the text. Today's
// date and files are real.
#include <time.h>

#include "folders/folder_tokens.h"
#include "folders/system_folders.h"

namespace lading {

bool GetShellFolder(char*, i32) { return false; }
bool LookupWindowsFolder(char*) { return false; }
bool LookupSystemFolder(char*) { return false; }
bool LookupTempFolder(char*) { return false; }

bool FindSharedFileFolder(const char*, const char*, char*, bool* inUse) {
  *inUse = false;
  return false;
}

u32 TodayAsNumber() {
  time_t now = time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local)) return 0;
  return DateNumber(static_cast<u32>(local.tm_year + 1900), static_cast<u32>(local.tm_mon + 1),
                    static_cast<u32>(local.tm_mday));
}

// POSIX permission bits are not the read-only attribute this test is about.
ReadOnlyState MakeWritableForTest(const char*) { return ReadOnlyState::NotReadOnly; }
void RestoreReadOnly(const char*) {}

}  // namespace lading
