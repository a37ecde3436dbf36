// Reading the command stream of delta data (byte map in formats/delta_format.h): portable
// plain functions over a block in memory, shared by the engine and lading's reader. Nothing is
// read outside the block, whatever its bytes.
#pragma once

#include "platform/types.h"

namespace lading {

struct DeltaCommand {
  u32 insertLength;  // literal bytes first
  u32 copyLength;    // then base bytes, 0 when the command does not copy
  int64_t offset;    // where the copy starts, relative to the end of the previous copy
};

// Decodes the command at `*at` of the `length` bytes at `commands` and moves `*at` past it.
// False when the block ends inside the command.
bool ReadDeltaCommand(const u8* commands, u32 length, u32* at, DeltaCommand* command);

// The start of `command`'s copy in a base file of `baseSize` bytes, given where the previous
// copy ended (`basePosition`). False when the copy does not lie wholly inside the base.
bool LocateDeltaCopy(u32 basePosition, const DeltaCommand& command, u32 baseSize, u32* start);

}  // namespace lading
