/*
 * Chooses what uninstalling does with a shared file, from its read registry count.
 */
#include "shared_count.h"

namespace lading {

SharedCountAction DecideSharedCount(bool valueRead, u32 valueSize, u32 count) {
  if (!valueRead || valueSize != 4) return SharedCountAction::KeepFile;
  // A count of 0 or 1 also removes the file.
  return count > 1 ? SharedCountAction::Decrement : SharedCountAction::RemoveFile;
}

}  // namespace lading
