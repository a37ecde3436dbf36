// The bytes of an entry come from the payload (decompressed on the way), from the uninstaller
// image followed by its stored data, or from a file beside the setup program. They always go
// to a work file of a name nobody uses, so that an existing file is never overwritten and a
// failure leaves the destination as it was.
#include "install/extraction/extract_work_file.h"

#include "install/extraction/data_error.h"
#include "install/extraction/delta_apply.h"
#include "install/extraction/downloads.h"
#include "install/extraction/entry_file_times.h"
#include "install/extraction/progress.h"
#include "package/entry_fields.h"
#include "install/extraction/extract_rules.h"
#include "package/file_entry.h"
#include "install/checks/folder_checks.h"
#include "core/outcome.h"
#include "messages/progress_display.h"
#include "install/extraction/work_file.h"
#include "package/decompress.h"
#include "formats/package_format.h"
#include "package/payload_stream.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/paths.h"
#include "messages/text_table.h"

namespace lading {
namespace {

constexpr char kWorkFileExtension[] = ".$$A";
constexpr i32 kFileCaptionSection = 5;
constexpr i32 kFileCaptionIndex = 2;
constexpr u32 kNameTooLongError = 206;  // ERROR_FILENAME_EXCED_RANGE

// Creates the missing folders of the destination, level by level below the root. Most files
// go to a folder that exists by then, which one look-up finds. The folders are looked up, not
// entered: setting the current directory at every level, as CreateFolderPath does, costs more
// than writing a small file under Wine, which opens each directory anew. The current
// directory therefore stays where the pre-installation checks left it, the install folder.
// Not checked: a folder that cannot be made shows as a work file that cannot be created.
void MakeDestinationFolder() {
  char path[kPathCapacity];
  CopyText(path, gState.workPath, kPathCapacity);
  char* last = LastBackslash(path);
  if (!last) return;
  *last = 0;
  if (IsExistingFolder(path)) return;
  *last = '\\';
  // Below the first missing level nothing can exist, so those levels are created without a
  // look-up: looking up a missing name makes Wine read the whole folder, as does creating it.
  bool missing = false;
  for (u32 at = FirstFolderLevel(path); path[at]; ++at) {
    if (path[at] != '\\') continue;
    path[at] = 0;
    if (!missing) missing = !IsExistingFolder(path);
    bool made = !missing || CreateFolder(path) || LastFileError() == file_error::kAlreadyExists;
    path[at] = '\\';
    if (!made) return;
  }
}

// The setup program's folder followed by `name`; false when that does not fit.
bool BesideSetupProgram(char* path, const char* name) {
  CopyText(path, gState.sourcePath ? gState.sourcePath : "", kPathCapacity);
  CutToFolder(path);
  return AppendText(path, name, kPathCapacity);
}

// As many names as a work file has letters to try.
constexpr u32 kWorkFileLetters = 26;

bool IsNameTakenError(u32 error) {
  return error == file_error::kFileExists || error == file_error::kAlreadyExists;
}

// An ExternalFile travels beside the setup program, not in the package: it is copied as it
// is, without a size or checksum test (the package does not know its bytes). The copy only
// makes a new file, so a file that appears under the chosen work-file name after the name was
// chosen is never overwritten: the next free name is tried, as CreateWorkFile does.
bool CopyExternalFile(const char* name) {
  char source[kPathCapacity];
  bool copied = BesideSetupProgram(source, name);
  if (copied) {
    // Bounded: a name the look-up calls free but the copy calls taken is not tried forever.
    for (u32 attempt = 0;; ++attempt) {
      copied = CopyWholeFile(source, gState.tempFilePath);
      gState.systemErrorCode = copied ? 0 : LastFileError();
      if (copied || !IsNameTakenError(gState.systemErrorCode) || attempt == kWorkFileLetters) break;
      // The file under the name is not ours: the clean-up must not delete it.
      if (!ChooseWorkFileName(gState.tempFilePath, gState.workPath, kWorkFileExtension,
                              WorkFileNameTaken)) {
        gState.tempFilePath[0] = 0;
        break;
      }
    }
  } else {
    gState.systemErrorCode = kNameTooLongError;
  }
  if (!copied) {
    // A failed CopyFile leaves nothing under the new name, and the name may be another's.
    gState.tempFilePath[0] = 0;
    SetOutcome(kOutcomeWindowsError, name);
    return false;
  }
  // CopyFile keeps the attributes of the original, and a read-only work file could not be
  // renamed over or made read-only later as the entry asks.
  u32 attributes = 0;
  if (ReadFileAttributes(gState.tempFilePath, &attributes) && (attributes & kAttributeReadOnly)) {
    attributes &= ~kAttributeReadOnly;
    WriteFileAttributes(gState.tempFilePath, attributes ? attributes : kAttributeNormal);
  }
  return true;
}

// Decompresses the entry's stored data from the payload, or from its downloaded piece, into
// `output`. The download takes the first half of the entry's progress range. False when the
// installation stops: the outcome is set, or the user cancelled.
bool CopyStoredData(const u8* entry, FileHandle output, u32* written, u32* checksum) {
  FileHandle piece = InvalidFile();
  FileHandle* source = &gState.sourceFile;
  if (FileEntryFlags(entry) & Download) {
    u32 start = EntryEndPercent(gState.entryIndex - 1, gState.entryCount);
    u32 end = EntryEndPercent(gState.entryIndex, gState.entryCount);
    piece = FetchPiece(entry, start, start + (end - start) / 2);
    if (!IsValidFile(piece)) return false;
    source = &piece;
  } else if (SeekPayload(ReadU32(entry + kEntryDataOffsetAt)) != 0) {
    return false;
  }
  i32 result = ExtractStream(output, source, ReadU32(entry + kEntryPackedSizeAt), written,
                             checksum);
  CloseFile(&piece);
  if (UserCancelled()) return false;
  if (result == StreamOk) return true;
  const char* name = FileEntryString(entry, NameString);
  SetOutcome(StreamErrorOutcome(result, name, gState.tempFilePath), nullptr);
  return false;
}

// The uninstaller is the program image of the package followed by its entry's stored data,
// the placeholder that the first installation's log overwrites. Without an image the work
// file stays empty.
bool WriteUninstaller(const u8* entry, FileHandle output) {
  if (!gState.uninstallerImage || gState.uninstallerSize == 0) return true;
  WriteResult w = WriteAll(output, gState.uninstallerImage, gState.uninstallerSize);
  if (w != WriteResult::Written) {
    SetOutcome(w == WriteResult::Short ? kOutcomeDiskFullWriting : kOutcomeCannotWrite,
               gState.tempFilePath);
    return false;
  }
  return CopyStoredData(entry, output, nullptr, nullptr);
}

// Writes the file's data and compares what was written with the entry's size and checksum.
bool WriteFileData(const u8* entry, FileHandle* output) {
  u32 written = 0, checksum = 0;
  if (!CopyStoredData(entry, *output, &written, &checksum)) return false;
  ApplyFileTimes(entry, *output);
  if (!CloseFile(output)) {
    SetOutcome(kOutcomeCannotWrite, gState.tempFilePath);
    return false;
  }
  if (written == FileEntrySize(entry) && checksum == FileEntryChecksum(entry)) return true;
  return AskDataError();
}

// A delta entry's work file first receives its base entry's file (entry dataIndex of language
// dataList's table), checked as any file; ApplyDelta then turns it into the entry's own file
// within the entry's share of the progress.
bool WriteDeltaFile(const u8* entry, FileHandle* output) {
  const char* name = FileEntryString(entry, NameString);
  const u8* base = FileEntryOfLanguage(ReadU16(entry + kEntryDataListAt),
                                       ReadU32(entry + kEntryDataIndexAt));
  if (!base) {
    // A package whose delta names no entry leaves nothing to rebuild from.
    SetOutcome(kOutcomeInvalidData, name);
    return false;
  }
  u32 start = EntryEndPercent(gState.entryIndex - 1, gState.entryCount);
  u32 end = EntryEndPercent(gState.entryIndex, gState.entryCount);
  // The entry's own downloaded piece takes the first half of its progress; the base's
  // piece, when it has one, is fetched by WriteFileData like any downloaded file.
  FileHandle piece = InvalidFile();
  FileHandle* source = &gState.sourceFile;
  if (FileEntryFlags(entry) & Download) {
    u32 middle = start + (end - start) / 2;
    piece = FetchPiece(entry, start, middle);
    if (!IsValidFile(piece)) return false;
    source = &piece;
    start = middle;
  }
  bool rebuilt;
  if (FileEntryFlags(base) & ExternalFile) {
    // The base lies beside the setup program under this entry's own name.
    CloseFile(output);
    RemoveFile(gState.tempFilePath);
    rebuilt = CopyExternalFile(name);
  } else {
    rebuilt = WriteFileData(base, output);
  }
  rebuilt = rebuilt && ApplyDelta(entry, gState.tempFilePath, source, start, end);
  CloseFile(&piece);
  return rebuilt;
}

}  // namespace

// On entry gState.workPath holds the entry's destination and the package source is open. On
// exit see extract_work_file.h; the work file is closed in every case.
bool WriteWorkFile(u8* entry, u16 kind) {
  u32 flags = FileEntryFlags(entry);
  const char* name = FileEntryString(entry, NameString);
  gState.tempFilePath[0] = 0;
  const char* caption = GetText(kFileCaptionSection, kFileCaptionIndex);
  if (caption && caption[0]) ShowCurrentFile(gState.workPath);
  MakeDestinationFolder();
  if (flags & ExternalFile) {
    if (!ChooseWorkFileName(gState.tempFilePath, gState.workPath, kWorkFileExtension,
                            WorkFileNameTaken)) {
      gState.tempFilePath[0] = 0;
      SetOutcome(kOutcomeCannotCreate, gState.workPath);
      return false;
    }
    return CopyExternalFile(name);
  }
  FileHandle output =
      CreateWorkFile(gState.tempFilePath, gState.workPath, kWorkFileExtension, WorkFileNameTaken);
  if (!IsValidFile(output)) {
    // Without a free name the destination is what the message can name.
    SetOutcome(kOutcomeCannotCreate,
               gState.tempFilePath[0] ? gState.tempFilePath : gState.workPath);
    gState.tempFilePath[0] = 0;  // nothing was created under the name
    return false;
  }
  bool written;
  if (kind & UninstallerEntry) {
    written = WriteUninstaller(entry, output);
    if (!CloseFile(&output) && written) {
      SetOutcome(kOutcomeCannotWrite, gState.tempFilePath);
      written = false;
    }
  } else if (RebuildsFromDelta(kind, flags)) {
    written = WriteDeltaFile(entry, &output);
  } else {
    written = WriteFileData(entry, &output);
  }
  CloseFile(&output);
  return written;
}

}  // namespace lading
