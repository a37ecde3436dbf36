// Named discs for `data_file_size`: the bytes one file may take on each, so that a publisher
// need not work out what "1.44M" means for a floppy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lading::authoring {

// The bytes a file may take on the named medium (floppy, cd650, cd700, dvd); nullopt for any
// other name.
std::optional<uint64_t> MediaCapacity(const std::string& name);

}  // namespace lading::authoring
