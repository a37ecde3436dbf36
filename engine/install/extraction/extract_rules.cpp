#include "install/extraction/extract_rules.h"

#include "package/entry_fields.h"
#include "install/finish/uninstall_log.h"
#include "formats/package_format.h"

namespace lading {
bool IsUninstallerEndMark(const u8* lastBytes) {
  return ReadU16(lastBytes) == kEndRecordId && (ReadU16(lastBytes + 2) & kEndRecordFlags) != 0;
}

bool NeedsDeltaOrDownload(u16 kind, u32 flags) {
  if (flags & ExternalFile) return false;
  return (kind & file_entry::DeltaEntry) || (flags & file_entry::Download);
}

bool IsDeferredUntilAllFiles(u32 destinationKind, u32 flags) {
  return destinationKind == kSharedSystemDestination || (flags & file_entry::SelfRegister);
}

bool CountsAsSharedFile(u32 destinationKind, u32 flags, u16 status) {
  return destinationKind != 0 && (flags & file_entry::SharedFile) && IsInstalledStatus(status);
}

bool RegistersAfterCopy(u16 status, bool forceRegister) {
  if (status == file_entry::StatusUnchanged) return forceRegister;
  return status == file_entry::StatusReplaced || status == file_entry::StatusNew ||
         status == file_entry::StatusAtRestart;
}

}  // namespace lading
