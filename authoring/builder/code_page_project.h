// The engine reads every name and text of a package as bytes of the user's ANSI code page,
// while a project file is UTF-8. Before a language's records are written, every text that
// goes into them is turned into that language's code page.
#pragma once

#include <cstddef>
#include <cstdint>

#include "project/project.h"

namespace lading::authoring {

// The code page of a language: its `code_page`, else the one Windows uses for its id.
uint32_t CodePageOf(const ProjectLanguage& language);

// `p` as the records of language number `language` carry it: the project's texts, the files'
// names and that language's texts in its code page (the other languages stay as they are);
// source paths are not touched. Throws BuildError naming the text (and the line of a file's
// entry) when a character has no form in that code page.
Project InCodePageOf(const Project& p, size_t language);

}  // namespace lading::authoring
