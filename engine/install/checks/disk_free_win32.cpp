// Free space from kernel32. GetDiskFreeSpaceExA, the only call that sees past 2 GB and
// honours per-user quotas, is missing from the first Windows 95, so it is looked up at run
// time; GetDiskFreeSpaceA still gives the cluster size and the free space of old systems.
#include <windows.h>

#include "install/checks/disk_free.h"
#include "install/checks/disk_space.h"
#include "platform/library.h"

namespace lading {
namespace {

typedef BOOL(WINAPI* FreeSpaceExProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

i32 FreeKBFromExtendedCall(const char* path) {
  LibraryHandle kernel = OpenLibrary("KERNEL32.DLL");
  if (!kernel) return kFreeSpaceUnknown;
  FreeSpaceExProc freeSpaceEx =
      reinterpret_cast<FreeSpaceExProc>(LibraryFunction(kernel, "GetDiskFreeSpaceExA"));
  i32 result = kFreeSpaceUnknown;
  ULARGE_INTEGER available, total, free;
  if (freeSpaceEx && freeSpaceEx(path, &available, &total, &free))
    result = available.HighPart < 1024
                 ? static_cast<i32>(static_cast<u32>(available.QuadPart / 1024))
                 : kFreeSpaceHuge;
  CloseLibrary(&kernel);
  return result;
}

}  // namespace

i32 DiskFreeKB(const char* path, u32* clusterKB) {
  if (clusterKB) *clusterKB = 1;
  if (!path || !path[0]) return kFreeSpaceUnknown;
  char extended[kPathCapacity];
  char root[kPathCapacity];
  DiskQueryPaths(path, extended, root);
  i32 result = FreeKBFromExtendedCall(extended);
  if (!clusterKB && result != kFreeSpaceUnknown) return result;
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root[0] ? root : nullptr, &sectorsPerCluster, &bytesPerSector,
                         &freeClusters, &clusters))
    return result;
  u32 clusterBytes = static_cast<u32>(sectorsPerCluster) * static_cast<u32>(bytesPerSector);
  if (result == kFreeSpaceUnknown) {
    uint64_t kb = static_cast<uint64_t>(clusterBytes / 256) * freeClusters / 4;
    result = kb >= 0xFFFFFFFEull ? kFreeSpaceHuge : static_cast<i32>(static_cast<u32>(kb));
  }
  if (clusterKB) {
    u32 kb = (clusterBytes + 1023) / 1024;
    *clusterKB = kb ? kb : 1;
  }
  return result;
}

}  // namespace lading
