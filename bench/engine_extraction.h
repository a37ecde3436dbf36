// The engine's way: the setup file loaded as the startup code loads it, then for each file
// SeekPayload and ExtractStream into an output file, as an installation does.
#pragma once

#include <string>
#include <vector>

#include "corpus_package.h"

namespace lading_bench {

// Prepares gState as the startup code does, loads the setup file and opens the payload
// stream. False when the loader refuses the file.
bool OpenEngineStream(const std::string& setupPath);
void CloseEngineStream();

// Extracts files[i] into outputs[i]. False, with `error` set, when a call fails or a file
// comes out with the wrong size or checksum.
bool ExtractWithEngine(const std::vector<PackedFile>& files,
                       const std::vector<std::string>& outputs, std::string* error);

}  // namespace lading_bench
