// Files stored as deltas (`delta_base` in the project): which project file is the base, and
// which entry of which language's table the delta entry names for it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "project/project.h"

namespace lading::authoring {

// The packed file that `f`'s delta_base names (its installed name, compared without case as
// Windows does). Throws BuildError at `f`'s line when no packed file has that name, or when
// the one that has it is itself stored as a delta.
const ProjectFile& DeltaBaseFile(const Project& p, const ProjectFile& f);

struct EntryPlace {
  uint16_t language;
  uint32_t index;
};

// The base's entry for a delta entry of `language`: in that language's table when the base is
// installed in that language, else in the first language's table that holds it.
EntryPlace DeltaBaseEntry(const Project& p, const ProjectFile& base, size_t language);

}  // namespace lading::authoring
