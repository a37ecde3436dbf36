#include "folders/folder_variables.h"
#include "package/package_fields.h"
#include "install/checks/required_file.h"
#include "platform/file.h"
#include "core/install_state.h"

namespace lading {

bool CheckRequiredFile() {
  if (gState.requiredFileChecked) return true;
  const char* required = SettingsText(kSettingsRequiredFileAt);
  if (!required || !required[0]) return true;
  char pattern[kPathCapacity];
  // A name too long for a path buffer names no file; its cut form might name a wrong one.
  if (ExpandVariables(pattern, required, sizeof pattern) >= sizeof pattern) return false;
  return FindFirstMatch(pattern, nullptr, nullptr);
}

}  // namespace lading
