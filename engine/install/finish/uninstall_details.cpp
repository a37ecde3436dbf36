/*
 * Walks the package's Add/Remove Programs details record value by value and writes each one into
 * the product's Uninstall key, then adds the values the setup derives itself.
 * StartUninstallDetails must prepare the reader before NextUninstallDetail is called. Each value
 * moves the reader's position forward, and the first bad value ends the walk.
 */
#include "install/finish/uninstall_details.h"

#include "core/install_state.h"
#include "core/paths.h"
#include "install/extraction/destination_path.h"
#include "package/file_entry.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

bool Take(UninstallDetailsReader* r, u32 count, const u8** bytes) {
  // Compared as a difference, so a huge count cannot move the pointer past end.
  if (static_cast<u32>(r->end - r->at) < count) return false;
  *bytes = r->at;
  r->at += count;
  return true;
}

// A counted text of at most `capacity` - 1 bytes without NUL, copied and terminated.
bool TakeText(UninstallDetailsReader* r, char* text, u32 capacity, bool mayBeEmpty) {
  const u8* bytes;
  if (!Take(r, 2, &bytes)) return false;
  u32 length = ReadU16(bytes);
  // The length must leave room for the terminating NUL: with a capacity of 8, at most 7 bytes are
  // accepted.
  if (length >= capacity || (length == 0 && !mayBeEmpty) || !Take(r, length, &bytes)) return false;
  for (u32 i = 0; i < length; ++i) {
    if (bytes[i] == 0) return false;
    text[i] = static_cast<char>(bytes[i]);
  }
  text[length] = 0;
  return true;
}

void SetNumber(RegistryKey key, const char* name, u32 value) {
  // Stored lowest byte first: 0x12345678 becomes 78 56 34 12.
  u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
                 static_cast<u8>(value >> 24)};
  WriteRegistryValue(key, name, kRegistryNumber, bytes, 4);
}

// Add/Remove Programs shows EstimatedSize in KB.
u32 InstalledKilobytes() {
  uint64_t bytes = 0;
  FileTableWalk walk = WalkCurrentFileTable();
  while (u8* entry = NextFileEntry(&walk)) bytes += ReadU32(entry + kEntrySizeAt);
  // Rounded up so that every byte counts: 1025 bytes gives 2 KB. The sum is 64-bit so many large
  // files cannot wrap it, and only the result is clamped.
  uint64_t kilobytes = (bytes + 1023) / 1024;
  return kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(kilobytes);
}

}  // namespace

bool StartUninstallDetails(const u8* record, u32 size, UninstallDetailsReader* reader) {
  // Emptied first, so that after a false return NextUninstallDetail reads nothing.
  reader->at = reader->end = record;
  reader->remaining = 0;
  if (!record || size < kUninstallDetailsFirstAt) return false;
  u32 count = ReadU32(record + kUninstallDetailsCountAt);
  if (count > kMaxUninstallDetails) return false;
  reader->at = record + kUninstallDetailsFirstAt;
  reader->end = record + size;
  reader->remaining = count;
  return true;
}

bool NextUninstallDetail(UninstallDetailsReader* reader, UninstallDetail* detail) {
  if (reader->remaining == 0) return false;
  const u8* bytes;
  bool sound = Take(reader, 1, &bytes);
  if (sound) {
    // The kind is taken as read; an unknown value falls to the default case below and ends the
    // walk.
    detail->kind = static_cast<UninstallDetailKind>(bytes[0]);
    sound = TakeText(reader, detail->name, sizeof detail->name, false);
  }
  if (sound) {
    switch (detail->kind) {
      case UninstallDetailText:
      case UninstallDetailFileReference:
        sound = TakeText(reader, detail->text, sizeof detail->text, true);
        break;
      case UninstallDetailNumber:
        sound = Take(reader, 4, &bytes);
        if (sound) detail->number = ReadU32(bytes);
        break;
      default:
        sound = false;
    }
  }
  // After a value that is not sound the positions of the later ones are unknown.
  reader->remaining = sound ? reader->remaining - 1 : 0;
  return sound;
}

void WriteUninstallDetails(RegistryKey key) {
  UninstallDetailsReader reader;
  if (!StartUninstallDetails(gState.uninstallDetails, gState.uninstallDetailsSize, &reader)) return;
  UninstallDetail detail;  // 2.3 KB: below the 4 KB page that would need stack probing
  while (NextUninstallDetail(&reader, &detail)) {
    if (detail.kind == UninstallDetailNumber) {
      SetNumber(key, detail.name, detail.number);
    } else if (detail.kind == UninstallDetailFileReference) {
      // Resolves into gState.workPath, overwriting whatever it held.
      ResolveFileReference(gState.workPath, detail.text);
      WriteRegistryText(key, detail.name, gState.workPath);
    } else {
      WriteRegistryText(key, detail.name, detail.text);
    }
  }
  // Shown and used by tools as a folder name, without the final backslash the setup keeps.
  char folder[kPathCapacity];
  // These are written after the package's values, so a package value of the same name is replaced
  // by the setup's.
  CopyText(folder, gState.installFolder ? gState.installFolder : "", sizeof folder);
  RemoveBackslash(folder);
  WriteRegistryText(key, "InstallLocation", folder);
  SetNumber(key, "EstimatedSize", InstalledKilobytes());
  if (gState.uninstallerPath && gState.uninstallerPath[0]) {
    char quiet[kPathCapacity + 8] = "\"";
    AppendText(quiet, gState.uninstallerPath, sizeof quiet);
    AppendText(quiet, "\" /Q", sizeof quiet);
    WriteRegistryText(key, "QuietUninstallString", quiet);
  }
  SetNumber(key, "NoModify", 1);
  SetNumber(key, "NoRepair", 1);
}

}  // namespace lading
