#include "install/checks/disk_space.h"

namespace lading {

void StartSpaceTally(SpaceTally* tally, u32 clusterKB) {
  tally->clusterBytes = (clusterKB ? clusterKB : 1) * 1024;
  tally->needed = 0;
  tally->largest = 0;
}

uint64_t RoundUpToCluster(uint64_t bytes, u32 clusterBytes) {
  return (bytes + clusterBytes - 1) / clusterBytes * clusterBytes;
}

void TallyFile(SpaceTally* tally, u32 size, int64_t existingSize) {
  uint64_t s = RoundUpToCluster(size, tally->clusterBytes);
  if (s > tally->largest) tally->largest = s;
  if (existingSize < 0) {
    tally->needed += s;
    return;
  }
  uint64_t e = RoundUpToCluster(static_cast<uint64_t>(existingSize), tally->clusterBytes);
  if (s > e) tally->needed += s - e;
}

bool SpaceIsShort(const SpaceTally& tally, i32 freeKB) {
  if (freeKB == kFreeSpaceUnknown || freeKB == kFreeSpaceHuge) return false;
  // Sums are kept in 64 bits: a few thousand large files would wrap a 32-bit byte count
  // and make a full disk look empty.
  uint64_t total = RoundUpToCluster(tally.largest, tally.clusterBytes) + tally.needed;
  return total / 1024 >= static_cast<u32>(freeKB);
}

}  // namespace lading
