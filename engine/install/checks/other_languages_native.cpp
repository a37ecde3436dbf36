// Native builds have no registry to name another installation's uninstaller: nothing is run.
#include "install/checks/other_languages.h"

namespace lading {

void RemoveOtherLanguageInstallations() {}

}  // namespace lading
