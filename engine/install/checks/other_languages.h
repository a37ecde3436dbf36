// Removing installations of the same package made in another of its languages.
#pragma once

#include "platform/registry_locations.h"
#include "platform/types.h"

namespace lading {

constexpr u32 kUninstallStringCapacity = 360;
// How long the uninstaller's file may stay in use after its process ended.
constexpr u32 kUninstallerDeleteWaitMs = 3000;

// The product name under which language `language` registers its uninstaller, or null when
// that language has no uninstaller to run: its FileTable is empty, its first entry is not the
// uninstaller, or it names no product.
const char* OtherLanguageProduct(u32 language);

// Writes the Uninstall key of `product` into `key` (`capacity` bytes); false when it does
// not fit.
bool UninstallKeyOf(const char* product, char* key, u32 capacity);

// For every language but the current one: runs the uninstaller that its Uninstall entry names
// with "/X", waits for it, and then deletes its file, trying for at most 3 seconds.
void RemoveOtherLanguageInstallations();

}  // namespace lading
