// The start of an installation: the checks of pre_installation_checks.h, then the package
// source opened at the start of the payload (outcome 16 naming sourcePath when it cannot) and
// copyStarted set.
#pragma once

#include "platform/types.h"

namespace lading {

// Everything before the first file is copied: the checks of RunPreInstallationChecks, then the
// package source opened as gState.sourceFile at payload offset 0 (outcome 16 naming the
// package when it cannot be) and copyStarted set. False with outcomeCode set when the
// installation cannot begin.
bool StartInstallation();

}  // namespace lading
