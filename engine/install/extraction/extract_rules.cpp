/*
 * Answers the extraction loop's questions from an entry's kind, flags, destination kind and status
 * alone, without touching any file, so each function here is a pure predicate.
 */
#include "install/extraction/extract_rules.h"

#include "package/entry_fields.h"
#include "formats/uninstall_data_format.h"
#include "formats/package_format.h"

namespace lading {
bool IsUninstallerEndMark(const u8* lastBytes) {
  // Only the record id and the flag bits are compared, and any one bit of kEndRecordFlags is
  // enough.
  return ReadU16(lastBytes) == kEndRecordId &&
         (ReadU16(lastBytes + kChunkFlagsAt) & kEndRecordFlags) != 0;
}

bool RebuildsFromDelta(u16 kind, u32 flags) {
  return (kind & DeltaEntry) && !(flags & ExternalFile);
}

bool IsDeferredUntilAllFiles(DestinationKind destinationKind, u32 flags) {
  return destinationKind == DestinationSharedSystem || (flags & SelfRegister);
}

bool CountsAsSharedFile(DestinationKind destinationKind, u32 flags, EntryStatus status) {
  return destinationKind != DestinationInstallTree && (flags & SharedFile) && IsInstalledStatus(status);
}

bool RegistersAfterCopy(EntryStatus status, bool forceRegister) {
  // Every status other than the four named here returns false.
  if (status == StatusUnchanged) return forceRegister;
  return status == StatusReplaced || status == StatusNew ||
         status == StatusAtRestart;
}

}  // namespace lading
