// The logical payload: the bytes after the payload record's size field in the setup file,
// continued by the data files NAME.D01, NAME.D02, ... beside it. gState holds the stream:
// sourceFile, packagePath, volumeIndex, payloadStart, volumeSize, volumeBase, volumeRemaining.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

// Bytes delivered between two calls of PumpMessages during long reads.
constexpr i32 kPumpInterval = 4096;

// 0, or the outcome that stopped it (kOutcomeCancelled, kOutcomeUnreadable), also left in
// gState.outcomeCode.
i32 SeekPayload(u32 offset);
// 0, or 1 when the bytes could not all be delivered.
i32 ReadPayload(FileHandle* handle, void* destination, u32 count);
FileHandle OpenNextVolume();

// Replaces the extension of `path` (a 260-byte buffer) by ".D%2.2d" of `number`, or appends
// it when the last path component has no "."; false when the result would not fit.
bool MakeDataFileName(char* path, u32 number);

}  // namespace lading
