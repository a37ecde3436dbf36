// The folder page's figures of disk space: what the files of the current language take and
// what the destination's disk offers, in whole megabytes.
#pragma once

#include "platform/types.h"

namespace lading {

struct SpaceInfo {
  u32 neededMB;
  u32 freeMB;
};

// Megabytes free for a DiskFreeKB result, rounded up: 0 when the free space is unknown, and
// 4 TB (4194304) when the disk holds 4 TB or more, which is all that can be told then.
u32 FreeSpaceMB(i32 freeKB);

// Megabytes the current file table takes: every entry's size rounded up to whole clusters of
// `clusterKB`, the sum rounded up to whole megabytes.
u32 NeededSpaceMB(u32 clusterKB);

// Both figures for gState.installFolder.
SpaceInfo MeasureSpaceInfo();

}  // namespace lading
