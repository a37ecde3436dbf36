// Free space on the destination's disk, and the check that the files fit.
#pragma once

#include "platform/types.h"

namespace lading {

// Bits of CheckDiskSpace.
constexpr u32 kSpaceShort = 0x1;
constexpr u32 kReplaceAtOnceInUse = 0x2;

// Free KB on the disk of `path` for this user; kFreeSpaceUnknown (-1) when it cannot be told,
// kFreeSpaceHuge (-2) for 2^32 KB or more; other values are unsigned 32-bit KB. When
// `clusterKB` is given it receives the cluster size in KB, rounded up, at least 1.
i32 DiskFreeKB(const char* path, u32* clusterKB);

// The paths DiskFreeKB asks about: `extendedPath` for GetDiskFreeSpaceExA (a drive path cut to
// its root "X:\", a UNC path with a final "\", anything else without one) and `rootPath` for
// GetDiskFreeSpaceA (the drive root, the UNC path with "\", or "" for the current drive).
// Both hold kPathCapacity bytes.
void DiskQueryPaths(const char* path, char* extendedPath, char* rootPath);

// Measures the destination's disk and checks the current file table against it: see
// CheckDiskSpaceWith.
u32 CheckDiskSpace();

// Whether the files fit into `freeKB` with clusters of `clusterKB`: kSpaceShort when they do
// not (unknown free space always fits), kReplaceAtOnceInUse when a ReplaceAtOnce file is in
// use (currentFilePath then names the first one). Also sets readOnlyFilesFound for an existing
// read-only destination and marks an existing font NoUninstall.
u32 CheckDiskSpaceWith(i32 freeKB, u32 clusterKB);

}  // namespace lading
