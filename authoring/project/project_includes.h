// Shared parts of projects: a project file's top-level `include = ["common.toml"]` names TOML
// files (relative to the including file's folder) read before the file's own keys. They are
// merged in the order listed, then the file's own keys over them:
// - a table present in both is merged key by key, recursively;
// - a list of tables ([[files]], [[language]], ...) present in both is joined, the included
//   entries first;
// - any other key given by the file replaces the included one.
// An included file may include others; a file that includes itself, directly or not, is an
// error. Every key keeps the file and line it was written in, for messages.
#pragma once

#include <string>

#include "project/project_table.h"

namespace lading::authoring {

// The project file `text` (read from `path`) with its includes merged in; mistakes, the
// TOML syntax errors among them, go to the current ReadContext. Empty when `text` itself is
// no valid TOML.
toml::table ParseWithIncludes(const std::string& text, const std::string& path);

// A TOML parser's description of a syntax error in plain words, with what to do.
std::string ClearSyntaxMessage(const std::string& description);

}  // namespace lading::authoring
