// Registry and INI failures here are not errors of the installation: the files are in place,
// only the convenience of a later setup or of the uninstall list is lost.
#include "install/finish/uninstall_registration.h"

#include "install/checks/other_languages.h"
#include "install/finish/uninstall_details.h"
#include "package/package_fields.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {

void RegisterForUninstall() {
  if (!(CurrentLanguageFlags() & RegisterForRemoval)) return;
  const char* product = CurrentLanguageText(kProductNameOffsetAt);
  if (!product || !product[0]) return;
  char path[2 * kPathCapacity];
  if (!UninstallKeyOf(product, path, sizeof path)) return;
  RegistryKey key = CreateRegistryKey(RegistryRoot::LocalMachine, path);
  if (!key) return;
  WriteRegistryText(key, "DisplayName", product);
  WriteRegistryText(key, "UninstallString", gState.uninstallerPath ? gState.uninstallerPath : "");
  WriteUninstallDetails(key);
  CloseRegistryKey(&key);
}

void RecordInstallFolder() {
  u16 flags = CurrentLanguageFlags();
  const char* folder = gState.installFolder ? gState.installFolder : "";
  const char* keyPath = CurrentLanguageText(kFolderKeyOffsetAt);
  if ((flags & RecordFolderInRegistry) && keyPath && keyPath[0]) {
    RegistryRoot root =
        RegistryRootFromIndex(CurrentLanguageNumber(kFolderKeyRootAt));
    RegistryKey key = CreateRegistryKey(root, keyPath);
    if (key) {
      // No value name stores the folder as the key's default value.
      WriteRegistryText(key, CurrentLanguageText(kFolderValueOffsetAt), folder);
      CloseRegistryKey(&key);
    }
  }
  const char* iniFile = CurrentLanguageText(kFolderIniFileOffsetAt);
  const char* iniSection = CurrentLanguageText(kFolderIniSectionOffsetAt);
  const char* iniKey = CurrentLanguageText(kFolderIniKeyOffsetAt);
  if ((flags & RecordFolderInIni) && iniFile && iniFile[0] && iniSection &&
      iniSection[0] && iniKey && iniKey[0]) {
    WriteIniText(iniFile, iniSection, iniKey, folder);
    FlushIniFile(iniFile);
  }
}

}  // namespace lading
