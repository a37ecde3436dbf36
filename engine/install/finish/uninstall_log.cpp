#include "install/finish/uninstall_log.h"

#include <string.h>

#include "install/extraction/destination_path.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "install/integration/shortcuts.h"
#include "install/finish/uninstall_registration.h"
#include "install/finish/record_path.h"
#include "install/extraction/extract_work_file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/outcome.h"
#include "core/paths.h"

namespace lading {
namespace {

// One log on its way into the uninstaller file: what putting the file back needs, and the
// first failure (every later write is skipped, so the file is never left half-written).
struct LogWrite {
  const char* path;
  FileHandle file;
  u32 start;                       // the file's size before this installation
  u8 replaced[kSectionHeaderSize];     // its last 8 bytes then: a placeholder or an end record
  WriteResult failure;             // Written while every call has succeeded
};

// Windows reports a full disk either as a short write or as a failed one with
// ERROR_DISK_FULL (112) or ERROR_HANDLE_DISK_FULL (39); all of them are outcome 20.
WriteResult Checked(WriteResult result) {
  u32 error = result == WriteResult::Failed ? LastFileError() : 0;
  return (error == 112 || error == 39) ? WriteResult::Short : result;
}

void Put(LogWrite* log, const void* bytes, u32 count) {
  if (log->failure != WriteResult::Written) return;
  log->failure = Checked(WriteAll(log->file, bytes, count));
}

void Fail(LogWrite* log) {
  if (log->failure == WriteResult::Written) log->failure = WriteResult::Failed;
}

void PutHeader(LogWrite* log, u16 id, u16 flags, u32 length) {
  u8 header[kSectionHeaderSize];
  WriteU16(header, id);
  WriteU16(header + 2, flags);
  WriteU32(header + 4, length);
  Put(log, header, sizeof header);
}

// Puts `text` as a counted string (u16 length, the bytes) at `at`; returns the bytes used.
u32 PutCounted(u8* at, const char* text) {
  u32 length = TextLength(text);
  WriteU16(at, static_cast<u16>(length));
  memcpy(at + 2, text, length);
  return 2 + length;
}

bool IsRecorded(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  if (flags & FolderEntry) return true;
  return IsInstalledStatus(FileEntryStatus(entry)) && !(flags & NoUninstall);
}

// Writes the record of every installed entry of the current table; returns their number.
u32 WriteRecords(LogWrite* log) {
  u32 written = 0;
  FileTableWalk walk = WalkCurrentFileTable();
  while (const u8* entry = NextFileEntry(&walk)) {
    GetDestinationPath(entry);
    if (gState.workPath[0] && IsRecorded(entry)) {
      bool folder = (FileEntryFlags(entry) & FolderEntry) != 0;
      WriteResult result = log->failure;
      if (result == WriteResult::Written)
        result = Checked(WriteFileRecord(log->file, folder ? 0 : FileRecordFlags(entry)));
      log->failure = result;
      ++written;
    }
  }
  return written;
}

void AppendUninstallData(LogWrite* log) {
  i32 language = gState.currentLanguage;
  if (language < 0 || language >= static_cast<i32>(kMaxLanguages)) return;
  const u8* data = gState.uninstallData[language];
  u32 size = gState.uninstallDataSizes[language];
  if (data && size) Put(log, data, size);
}

// Goes back over the sections written so far to give the files section its header and count.
void CompleteFilesSection(LogWrite* log, u32 count) {
  if (log->failure != WriteResult::Written) return;
  u32 end = FilePosition(log->file);
  if (end == 0xFFFFFFFFu || end < log->start || !SeekFile(log->file, log->start - kSectionHeaderSize))
    return Fail(log);
  u8 countField[4];
  WriteU32(countField, count);
  PutHeader(log, kFilesSection, 0, end - log->start);
  Put(log, countField, sizeof countField);
  if (log->failure == WriteResult::Written && !SeekFile(log->file, end)) Fail(log);
}

// Puts the file back as it was before this installation: its old size, and the 8 bytes that
// the first header overwrote (an earlier installation's end record when the uninstaller is
// reused, without which the earlier log would be lost too). Through a new handle when the
// write's own handle is gone.
void PutBack(LogWrite* log) {
  if (!IsValidFile(log->file))
    log->file = OpenExistingFile(log->path, OpenMode::ReadWriteShared);
  if (TruncateFile(log->file, log->start) && SeekFile(log->file, log->start - kSectionHeaderSize))
    WriteAll(log->file, log->replaced, sizeof log->replaced);
  CloseFile(&log->file);
}

}  // namespace

u8 FileRecordFlags(const u8* entry) {
  u32 flags = FileEntryFlags(entry);
  DestinationKind kind = FileEntryDestinationKind(entry);
  u8 record = 0;
  if (kind != DestinationInstallTree && (flags & SharedFile)) record |= FileRecordShared;
  if (kind == DestinationFonts) record |= FileRecordFont;
  if (IsSelfRegisteringLibrary(entry)) record |= FileRecordSelfRegistered;
  if ((flags & SelfRegister) && (FileEntryFileOptions(entry) & TypeLibrary))
    record |= FileRecordTypeLibrary;
  if (flags & ReplaceAtOnce) record |= FileRecordReplaceAtOnce;
  return record;
}

// One record goes out in one write: every write is a round trip to the system (and, under
// Wine, to its server), and a log has a record per installed file.
WriteResult WriteFileRecord(FileHandle log, u8 flags) {
  char folder[kPathCapacity];
  char name[kPathCapacity];
  // A record the uninstaller would read as damaged would make it remove nothing at all.
  if (!SplitRecordable(gState.workPath, folder, name)) return WriteResult::Failed;
  u8 record[2 + kPathCapacity + 2 + kPathCapacity + 1];
  u32 at = PutCounted(record, folder);
  at += PutCounted(record + at, name);
  record[at++] = flags;
  return WriteAll(log, record, at);
}

// On entry the extraction loop has written the uninstaller to uninstallerPath, ending with 8
// bytes that stand for a header, and every entry holds its status. On exit the file ends with
// this installation's sections and one end record, and the Uninstall key is written; or the
// file is as it was before, the Uninstall key is not written, and the outcome names the
// uninstaller: a product that cannot be removed must not look removable.
void WriteUninstallLog() {
  const char* path =
      gState.uninstallerLogFile[0] ? gState.uninstallerLogFile : gState.uninstallerPath;
  LogWrite log = {path, InvalidFile(), 0, {}, WriteResult::Written};
  log.file = OpenExistingFile(path, OpenMode::ReadWriteShared);
  if (!IsValidFile(log.file)) {
    SetOutcome(kOutcomeCannotOpen, path);
    return;
  }
  // The first header overwrites the file's last 8 bytes, which are kept to be put back; a
  // file shorter than that has no such bytes, and is left as it is.
  log.start = FileSize(log.file);
  if (log.start == 0xFFFFFFFFu || log.start < kSectionHeaderSize ||
      !SeekFile(log.file, log.start - kSectionHeaderSize) ||
      !ReadExact(log.file, log.replaced, sizeof log.replaced) || !SeekFile(log.file, log.start)) {
    CloseFile(&log.file);
    SetOutcome(kOutcomeCannotWrite, path);
    return;
  }
  AddBackslash(gState.installFolder);
  u8 placeholder[4] = {0, 0, 0, 0};
  Put(&log, placeholder, sizeof placeholder);
  u32 count = WriteRecords(&log);
  CompleteFilesSection(&log, count);
  if (log.failure == WriteResult::Written) log.failure = Checked(CreateShortcuts(log.file));
  AppendUninstallData(&log);
  PutHeader(&log, kEndRecordId, kEndRecordFlags, 0);
  // A failed close can mean that the data never reached the disk.
  if (log.failure == WriteResult::Written && !CloseFile(&log.file)) Fail(&log);
  if (log.failure != WriteResult::Written) {
    PutBack(&log);
    SetOutcome(log.failure == WriteResult::Short ? kOutcomeDiskFullWriting : kOutcomeCannotWrite,
               path);
    return;
  }
  RegisterForUninstall();
}

}  // namespace lading
