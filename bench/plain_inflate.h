// The baseline: the same stored bytes read with the same block sizes, inflated by zlib and
// written to a file, with nothing else: no volume logic, no message budget, no checksum.
#pragma once

#include <string>
#include <vector>

#include "corpus_package.h"

namespace lading_bench {

// Inflates files[i] from the open setup file `descriptor`, whose payload offset 0 lies at
// `payloadDataStart`, into outputs[i]. False, with `error` set, when a call fails or a file
// comes out with the wrong size.
bool InflatePlainly(int descriptor, uint32_t payloadDataStart,
                    const std::vector<PackedFile>& files,
                    const std::vector<std::string>& outputs, std::string* error);

}  // namespace lading_bench
