// Keys of HKEY_LOCAL_MACHINE that Windows itself defines and that both the engine and the
// uninstaller use, named once.
#pragma once

namespace lading {

// Machine-wide settings of Windows, among them ProgramFilesDir and CommonFilesDir.
constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";

// The count of installations that use each shared file, one REG_DWORD value per full path.
constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// The list of installed programs: the product's entry is this prefix followed by its name.
constexpr char kUninstallKeyPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

}  // namespace lading
