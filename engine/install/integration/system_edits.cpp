// This engine applies no INI, registry or file-modification entries.
#include "install/integration/system_edits.h"

namespace lading {

void ApplyIniEntries() {}
void ApplyRegistryEntries() {}
void ApplyFileEdits() {}

}  // namespace lading
