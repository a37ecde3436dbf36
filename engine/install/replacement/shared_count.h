#pragma once

namespace lading {

// The key that counts the installations using each shared file, one value per full path.
constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Adds one to the count of `path` under HKEY_LOCAL_MACHINE SharedDLLs; a file not counted yet
// gets 1 (REG_DWORD). The key is opened, never created: when it is missing or cannot be
// opened, nothing is counted.
void CountSharedFile(const char* path);

}  // namespace lading
