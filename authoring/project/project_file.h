// Reading a project file (TOML) into a Project. Every problem names the file, the line and
// the key; unknown keys are errors, so a misspelt option never passes silently.
#pragma once

#include <string>
#include <variant>

#include "project/placeholders.h"
#include "project/project.h"

namespace lading::authoring {

using ProjectResult = std::variant<Project, ProjectError>;

// Every mistake of the file is reported: the first in the result, the others in its `more`.
// `defines` are the -D NAME=VALUE of the command line, usable as {NAME} in every text.
ProjectResult ReadProjectFile(const std::string& path, const PlaceholderValues& defines = {});
ProjectResult ReadProjectText(const std::string& text, const std::string& path,
                              const PlaceholderValues& defines = {});

}  // namespace lading::authoring
