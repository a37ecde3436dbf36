// Reading a project file (TOML) into a Project. Every problem names the file, the line and
// the key; unknown keys are errors, so a misspelt option never passes silently.
#pragma once

#include <string>
#include <variant>

#include "project/project.h"

namespace lading::authoring {

using ProjectResult = std::variant<Project, ProjectError>;

ProjectResult ReadProjectFile(const std::string& path);
ProjectResult ReadProjectText(const std::string& text, const std::string& path);

}  // namespace lading::authoring
