// The check that the files of the current language fit on the destination's disk.
#pragma once

#include "platform/types.h"

namespace lading {

// Bits of CheckDiskSpace.
constexpr u32 kSpaceShort = 0x1;
constexpr u32 kReplaceAtOnceInUse = 0x2;

// Measures the destination's disk and checks the current file table against it: see
// CheckDiskSpaceWith.
u32 CheckDiskSpace();

// Whether the files fit into `freeKB` with clusters of `clusterKB`: kSpaceShort when they do
// not (unknown free space always fits), kReplaceAtOnceInUse when a ReplaceAtOnce file is in
// use (currentFilePath then names the first one). Also sets readOnlyFilesFound for an existing
// read-only destination and marks an existing font NoUninstall.
u32 CheckDiskSpaceWith(i32 freeKB, u32 clusterKB);

}  // namespace lading
