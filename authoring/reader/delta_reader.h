// Rebuilding the file of a DeltaEntry from its base entry's file and its delta data (byte map
// in formats/delta_format.h), as the engine does, for `lading verify` and `extract`.
#pragma once

#include <string>

#include "reader/setup_reader.h"

namespace lading::reader {

// The base entry of delta entry `f`: entry dataIndex of language dataList's table. Throws
// ReadError when there is none or it has no stored data of its own (in the payload or in a
// download piece).
const FileInfo& DeltaBase(const SetupImage& setup, const FileInfo& f);

// The rebuilt file of delta entry `f`, its size checked against the entry (the caller compares
// the checksum). A downloaded base or delta is read from its piece in `piecesFolder`. Throws ReadError when the base or the delta is damaged: a block or command
// that runs past its block, a copy outside the base, more output than the entry's size.
Bytes RebuildDeltaFile(const SetupImage& setup, PayloadReader& payload, const std::string& piecesFolder,
                       const FileInfo& f);

}  // namespace lading::reader
