// Native builds have no drives to measure: the free space is unknown, which the space check
// accepts.
#include "install/checks/disk_free.h"
#include "install/checks/disk_space.h"

namespace lading {

i32 DiskFreeKB(const char*, u32* clusterKB) {
  if (clusterKB) *clusterKB = 1;
  return kFreeSpaceUnknown;
}

}  // namespace lading
