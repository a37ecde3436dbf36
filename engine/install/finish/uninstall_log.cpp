#include "install/finish/uninstall_log.h"

#include <string.h>

#include "install/extraction/destination_path.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "folders/folder_variables.h"
#include "install/integration/shortcuts.h"
#include "install/finish/uninstall_registration.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

// Writes through an invalid handle fail quietly, which is how the log is skipped when the
// uninstaller cannot be opened.
// Puts `text` as a counted string (u16 length, the bytes) at `at`; returns the bytes used.
u32 PutCounted(u8* at, const char* text) {
  u32 length = TextLength(text);
  WriteU16(at, static_cast<u16>(length));
  memcpy(at + 2, text, length);
  return 2 + length;
}

void WriteHeader(FileHandle log, u16 id, u16 flags, u32 length) {
  u8 header[kSectionHeaderSize];
  WriteU16(header, id);
  WriteU16(header + 2, flags);
  WriteU32(header + 4, length);
  WriteAll(log, header, sizeof header);
}

bool IsRecorded(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  if (flags & FolderEntry) return true;
  return IsInstalledStatus(FileEntryStatus(entry)) && !(flags & NoUninstall);
}

// Writes the record of every installed entry of the current table; returns their number.
u32 WriteRecords(FileHandle log) {
  const u8* first;
  const u8* end;
  u32 count;
  u32 written = 0;
  if (!CurrentFileTable(&first, &end, &count)) return 0;
  const u8* entry = first;
  for (u32 i = 0; i < count && FileEntryFits(entry, end); ++i) {
    GetDestinationPath(entry);
    if (gState.workPath[0] && IsRecorded(entry)) {
      bool folder = (FileEntryFlags(entry) & FolderEntry) != 0;
      WriteFileRecord(log, folder ? 0 : FileRecordFlags(entry));
      ++written;
    }
    entry += FileEntryRecordSize(entry);
  }
  return written;
}

void AppendUninstallData(FileHandle log) {
  i32 language = gState.currentLanguage;
  if (language < 0 || language >= static_cast<i32>(kMaxLanguages)) return;
  const u8* data = gState.uninstallData[language];
  u32 size = gState.uninstallDataSizes[language];
  if (data && size) WriteAll(log, data, size);
}

}  // namespace

u8 FileRecordFlags(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  DestinationKind kind = FileEntryDestinationKind(entry);
  u8 record = 0;
  if (kind != DestinationInstallTree && (flags & SharedFile)) record |= FileRecordShared;
  if (kind == DestinationFonts) record |= FileRecordFont;
  if (IsSelfRegisteringLibrary(entry)) record |= FileRecordSelfRegistered;
  if (flags & ReplaceAtOnce) record |= FileRecordReplaceAtOnce;
  return record;
}

void SplitRecordPath(const char* path, const char* uninstallerFolder, char* folder, char* name) {
  u32 base = TextLength(uninstallerFolder);
  const char* last;
  if (base > 0 && StartsWithNoCase(path, uninstallerFolder)) {
    const char* rest = path + base;
    last = FindLast(rest, '\\');
    CopyText(folder, ".", kPathCapacity);
    if (last) {
      AppendText(folder, "\\", kPathCapacity);
      u32 keep = static_cast<u32>(last - rest);
      u32 used = TextLength(folder);
      if (used + keep < kPathCapacity) CopyText(folder + used, rest, keep + 1);
    }
    CopyText(name, last ? last + 1 : rest, kPathCapacity);
    return;
  }
  last = FindLast(path, '\\');
  u32 keep = last ? static_cast<u32>(last - path) : 0;
  CopyText(folder, path, keep + 1 < kPathCapacity ? keep + 1 : kPathCapacity);
  CopyText(name, last ? last + 1 : path, kPathCapacity);
}

// One record goes out in one write: every write is a round trip to the system (and, under
// Wine, to its server), and a log has a record per installed file.
void WriteFileRecord(FileHandle log, u8 flags) {
  char folder[kPathCapacity];
  char name[kPathCapacity];
  SplitRecordPath(gState.workPath, gState.uninstallerFolder ? gState.uninstallerFolder : "",
                  folder, name);
  u8 record[2 + kPathCapacity + 2 + kPathCapacity + 1];
  u32 at = PutCounted(record, folder);
  at += PutCounted(record + at, name);
  record[at++] = flags;
  WriteAll(log, record, at);
}

// On entry the extraction loop has written the uninstaller to uninstallerPath, ending with 8
// bytes that stand for a header, and every entry holds its status. On exit the file ends with
// this installation's sections and one end record.
void WriteUninstallLog() {
  FileHandle log = OpenExistingFile(gState.uninstallerPath, OpenMode::ReadWriteShared);
  u32 start = FileSize(log);
  // The first header overwrites the file's last 8 bytes; a file shorter than that (or one
  // whose size cannot be read) has no such bytes, and is left as it is.
  if (start == 0xFFFFFFFFu || start < kSectionHeaderSize || !SeekFile(log, start)) CloseFile(&log);
  AddBackslash(gState.installFolder);
  u8 placeholder[4] = {0, 0, 0, 0};
  WriteAll(log, placeholder, sizeof placeholder);
  u32 count = WriteRecords(log);
  if (IsValidFile(log)) {
    u32 end = FilePosition(log);
    u8 countField[4];
    WriteU32(countField, count);
    if (end != 0xFFFFFFFFu && SeekFile(log, start - kSectionHeaderSize)) {
      WriteHeader(log, kFilesSection, 0, end - start);
      WriteAll(log, countField, sizeof countField);
      SeekFile(log, end);
    }
  }
  CreateShortcuts(log);
  RegisterForUninstall();
  AppendUninstallData(log);
  WriteHeader(log, kEndRecordId, kEndRecordFlags, 0);
  CloseFile(&log);
}

}  // namespace lading
