// Setup programs built in-process by lading's own reader and builder from a project file, with
// the engine and uninstaller that sit beside the tests: what a publisher's `lading build` does.
#pragma once

#include <string>

#include "writer/setup_file.h"

namespace lading_test {

// Reads and builds the project file `projectPath` into `*setup`; false (with the project's
// error reported as a test failure) when the project is refused.
bool BuildProject(const std::string& projectPath, lading::writer::SetupFile* setup);

// Builds `projectPath` and writes the setup program (and its data files) to `setupPath`;
// `setupPath`, or "" when the project is refused.
std::string BuildProjectInto(const std::string& projectPath, const std::string& setupPath);

}  // namespace lading_test
