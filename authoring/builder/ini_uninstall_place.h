// Where the uninstaller finds the INI file of an [[ini]] entry, so that it can delete the key
// again: known at build time only for an installed file of the install folder or the Windows
// folder, a path below "#InstallDir#", a file of the Windows folder (a name alone, as the
// profile functions read it, or "#Windows#\name") and an absolute path. Any other folder
// variable is known only on the user's machine; such an entry stays after uninstallation.
#pragma once

#include <optional>
#include <vector>

#include "project/project.h"
#include "writer/uninstall_data.h"

namespace lading::authoring {

std::optional<writer::UninstallIniEntry> UninstallIniEntryFor(const std::vector<ProjectFile>& files,
                                                              const ProjectIniEntry& entry);

}  // namespace lading::authoring
