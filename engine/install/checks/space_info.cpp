#include "install/checks/space_info.h"

#include "core/install_state.h"
#include "install/checks/disk_free.h"
#include "install/checks/disk_space.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"

namespace lading {
namespace {

constexpr u32 kMegabyte = 1048576;
constexpr u32 kLargestShownMB = 0x7FFFFFFF;  // the text shows the figure through "%d"

}  // namespace

u32 FreeSpaceMB(i32 freeKB) {
  if (freeKB == kFreeSpaceUnknown) return 0;
  if (freeKB == kFreeSpaceHuge) return 4194304;
  // DiskFreeKB's other results are unsigned 32-bit KB: the sum is kept in 64 bits.
  return static_cast<u32>((static_cast<uint64_t>(static_cast<u32>(freeKB)) + 1023) / 1024);
}

u32 NeededSpaceMB(u32 clusterKB) {
  u32 clusterBytes = (clusterKB ? clusterKB : 1) * 1024;
  uint64_t sum = 0;
  FileTableWalk walk = WalkCurrentFileTable();
  while (u8* entry = NextFileEntry(&walk)) sum += RoundUpToCluster(FileEntrySize(entry), clusterBytes);
  uint64_t megabytes = (sum + kMegabyte - 1) / kMegabyte;
  return megabytes > kLargestShownMB ? kLargestShownMB : static_cast<u32>(megabytes);
}

SpaceInfo MeasureSpaceInfo() {
  u32 clusterKB = 1;
  i32 freeKB = DiskFreeKB(gState.installFolder, &clusterKB);
  return {NeededSpaceMB(clusterKB), FreeSpaceMB(freeKB)};
}

}  // namespace lading
