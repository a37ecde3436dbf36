/*
 * Finds which other languages of the package carry an uninstaller, and builds the registry key
 * under which each product registers it.
 */
#include "install/checks/other_languages.h"

#include "package/entry_fields.h"
#include "package/package_fields.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {

const char* OtherLanguageProduct(u32 language) {
  if (language >= kMaxLanguages || language >= gState.languageCount) return nullptr;
  const u8* first = FileEntryOfLanguage(language, 0);
  // Only a language whose first file entry is the uninstaller has one to run.
  if (!first || !(FileEntryKind(first) & UninstallerEntry)) return nullptr;
  // The product name comes from that language's own record, not the current one.
  const char* product = RecordTextField(gState.languageRecords[language],
                                        gState.languageRecordSizes[language],
                                        kProductNameOffsetAt);
  return product && product[0] ? product : nullptr;
}

bool UninstallKeyOf(const char* product, char* key, u32 capacity) {
  CopyText(key, kUninstallKeyPrefix, capacity);
  return AppendText(key, product, capacity);
}

}  // namespace lading
