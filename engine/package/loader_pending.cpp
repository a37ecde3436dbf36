// Placeholder until the package reader lands: no package can be read yet.
#include "package/loader.h"

namespace lading {

bool LoadPackage() { return false; }
void FreePackage() {}
void SelectLanguage(i32) {}

}  // namespace lading
