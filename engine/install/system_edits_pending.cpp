// The INI, registry and file-modification entries come with their own change; until then
// nothing is applied.
#include "install/system_edits.h"

namespace lading {

void ApplyIniEntries() {}
void ApplyRegistryEntries() {}
void ApplyFileEdits() {}

}  // namespace lading
