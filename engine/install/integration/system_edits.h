#pragma once

namespace lading {

// The current language's INI entries, registry entries and file modifications, applied after
// the files of a successful installation are in place.
void ApplyIniEntries();
void ApplyRegistryEntries();
void ApplyFileEdits();

}  // namespace lading
