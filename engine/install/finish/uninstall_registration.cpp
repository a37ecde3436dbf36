// Registry and INI failures here are not errors of the installation: the files are in place,
// only the convenience of a later setup or of the uninstall list is lost.
#include "install/finish/uninstall_registration.h"

#include "install/checks/other_languages.h"
#include "package/package_fields.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

void SetText(RegistryKey key, const char* name, const char* value) {
  WriteRegistryValue(key, name, kRegistryText, value, TextLength(value) + 1);
}

}  // namespace

void RegisterForUninstall() {
  if (!(CurrentLanguageFlags() & language_field::RegisterForRemoval)) return;
  const char* product = CurrentLanguageText(language_field::kProductNameAt);
  if (!product || !product[0]) return;
  char path[2 * kPathCapacity];
  if (!UninstallKeyOf(product, path, sizeof path)) return;
  RegistryKey key = CreateRegistryKey(RegistryRoot::LocalMachine, path);
  if (!key) return;
  SetText(key, "DisplayName", product);
  SetText(key, "UninstallString", gState.uninstallerPath ? gState.uninstallerPath : "");
  CloseRegistryKey(&key);
}

void RecordInstallFolder() {
  u16 flags = CurrentLanguageFlags();
  const char* folder = gState.installFolder ? gState.installFolder : "";
  const char* keyPath = CurrentLanguageText(language_field::kFolderKeyAt);
  if ((flags & language_field::RecordFolderInRegistry) && keyPath && keyPath[0]) {
    RegistryRoot root =
        RegistryRootFromIndex(CurrentLanguageNumber(language_field::kFolderKeyRootAt));
    RegistryKey key = CreateRegistryKey(root, keyPath);
    if (key) {
      // No value name stores the folder as the key's default value.
      SetText(key, CurrentLanguageText(language_field::kFolderValueAt), folder);
      CloseRegistryKey(&key);
    }
  }
  const char* iniFile = CurrentLanguageText(language_field::kFolderIniFileAt);
  const char* iniSection = CurrentLanguageText(language_field::kFolderIniSectionAt);
  const char* iniKey = CurrentLanguageText(language_field::kFolderIniKeyAt);
  if ((flags & language_field::RecordFolderInIni) && iniFile && iniFile[0] && iniSection &&
      iniSection[0] && iniKey && iniKey[0]) {
    WriteIniText(iniFile, iniSection, iniKey, folder);
    FlushIniFile(iniFile);
  }
}

}  // namespace lading
