// Free space on the disk of a path.
#pragma once

#include "platform/types.h"

namespace lading {

// Free KB on the disk of `path` for this user; kFreeSpaceUnknown (-1) when it cannot be told,
// kFreeSpaceHuge (-2) for 2^32 KB or more; other values are unsigned 32-bit KB. When
// `clusterKB` is given it receives the cluster size in KB, rounded up, at least 1.
i32 DiskFreeKB(const char* path, u32* clusterKB);

// The paths DiskFreeKB asks about: `extendedPath` for GetDiskFreeSpaceExA (a drive path cut to
// its root "X:\", a UNC path with a final "\", anything else without one) and `rootPath` for
// GetDiskFreeSpaceA (the drive root, the UNC path with "\", or "" for the current drive).
// Both hold kPathCapacity bytes.
void DiskQueryPaths(const char* path, char* extendedPath, char* rootPath);

}  // namespace lading
