// What the next setup and Windows' list of installed programs learn about this installation.
#pragma once

namespace lading {

// With languageFlags 0x20 and a product name: HKEY_LOCAL_MACHINE "...\Uninstall\<product>"
// with "DisplayName" (the product name) and "UninstallString" (uninstallerPath, bare).
void RegisterForUninstall();

// Records installFolder (given without its final "\") for the next setup of the product: in
// the registry with languageFlags 0x04, in an INI file with languageFlags 0x08.
void RecordInstallFolder();

}  // namespace lading
