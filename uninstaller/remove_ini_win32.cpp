// INI entries (section 0x123C): each key the setup wrote, its section once nothing is left
// in it, and the file once nothing at all is left in it. Only in a file that exists: the
// profile functions create a missing file even to delete a key from it.
#include <windows.h>

#include "blank_ini_file.h"
#include "platform/file.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// The full path of the record's INI file; a record without folder names a file of the
// Windows folder.
bool IniFilePath(const UninstallRun& run, const IniEntryRecord& record, char* path) {
  if (record.folder.length) {
    FileRecord file = {record.folder, record.name, 0};
    return RecordFullPath(run, file, path);
  }
  char windows[kPathCapacity];
  UINT n = GetWindowsDirectoryA(windows, kPathCapacity);
  return n > 0 && n < kPathCapacity && JoinRecordPath(windows, record.name, path, kPathCapacity);
}

// The file goes when it holds nothing but blank space: the profile functions created it for
// the setup's entry (or it held nothing before), and an empty INI file is no one's setting.
void RemoveBlankIniFile(const char* path) {
  u8 text[kBlankIniLimit];
  FileHandle file = OpenExistingFile(path, OpenMode::ReadShared);
  if (!IsValidFile(file)) return;
  u32 size = FileSize(file);
  bool blank = size <= sizeof text && (size == 0 || ReadExact(file, text, size)) &&
               IsBlankIniText(text, size);
  CloseFile(&file);
  if (blank) RemoveFile(path);
}

void RemoveEntriesOfSection(void* context, const SectionView& view) {
  const UninstallRun& run = *static_cast<UninstallRun*>(context);
  ByteReader r = ReaderOf(view);
  IniEntryRecord record;
  while (r.left && ReadIniEntryRecord(&r, &record)) {
    char path[kPathCapacity];
    char section[kPathCapacity];
    char key[kPathCapacity];
    u32 attributes = 0;
    if (!IniFilePath(run, record, path) || !CopyCounted(section, record.section, kPathCapacity) ||
        !CopyCounted(key, record.key, kPathCapacity) || !ReadFileAttributes(path, &attributes) ||
        (attributes & kAttributeDirectory))
      continue;
    WriteIniText(path, section, key, nullptr);
    // With no key argument the profile functions list the section's keys: none left, the
    // section goes too.
    char keys[4];
    if (ReadIniEntry(path, section, nullptr, "", keys, sizeof keys) == 0)
      WriteIniText(path, section, nullptr, nullptr);
    FlushIniFile(path);
    RemoveBlankIniFile(path);
  }
}

}  // namespace

void RemoveIniEntries(UninstallRun* run) {
  ForEachSectionNewestFirst(run->log, kIniEntriesSection, RemoveEntriesOfSection, run);
}

}  // namespace lading
