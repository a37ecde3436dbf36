#include "install/replacement/shared_count.h"

#include "platform/registry.h"
#include "platform/types.h"

namespace lading {

void CountSharedFile(const char* path) {
  RegistryKey key = OpenRegistryKey(RegistryRoot::LocalMachine, kSharedDllsKey);
  if (!key) return;
  u8 count[4] = {0, 0, 0, 0};
  u32 type = 0;
  u32 size = sizeof count;
  // A count stored with another type or a shorter size is increased as it is and written back
  // in the same form; anything unreadable (missing, or longer than 4 bytes) starts at 1.
  if (ReadRegistryValue(key, path, &type, count, &size)) {
    WriteU32(count, ReadU32(count) + 1);
  } else {
    WriteU32(count, 1);
    type = kRegistryNumber;
    size = sizeof count;
  }
  WriteRegistryValue(key, path, type, count, size);
  CloseRegistryKey(&key);
}

}  // namespace lading
