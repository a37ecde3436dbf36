/*
 * Declares loading and freeing the package and choosing its current language.
 */
#pragma once

#include "platform/types.h"

namespace lading {

bool LoadPackage();
void FreePackage();
void SelectLanguage(i32 group);

}  // namespace lading
