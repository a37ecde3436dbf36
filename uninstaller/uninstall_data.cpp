// Reading the uninstall data at the end of the uninstaller's own file. Everything here treats
// the file as untrusted: a setup may have been interrupted while appending, the file may have
// been truncated or patched, and the uninstaller must then remove nothing at all. So the whole
// file is checked once, before the first removal, and the walks used afterwards stay bounded.
#include "uninstall_data.h"

#include <string.h>

#include "formats/recorded_path_rules.h"

namespace lading {
namespace {

constexpr u32 kMaxPeSections = 96;  // the Windows loader's own limit
constexpr u32 kPeSectionEntrySize = 40;
// The optional header of a 32-bit image: its magic, the number of data directories, and the
// security directory (entry 4: file offset and size of the certificate table).
constexpr u16 kPe32Magic = 0x10b;
constexpr u32 kPeDirectoryCountAt = 92;
constexpr u32 kPeSecurityDirectory = 4;
constexpr u32 kPeSecurityDirectoryAt = 96 + 8 * kPeSecurityDirectory;

// memchr is not among the few C routines the engine's runtime provides.
bool Contains(const CountedText& t, char c) {
  for (u32 i = 0; i < t.length; ++i)
    if (t.text[i] == c) return true;
  return false;
}

bool HasNoNul(const CountedText& t) { return !Contains(t, 0); }

bool FitsPath(const CountedText& t) { return t.length < kPathCapacity; }

bool IsFileName(const CountedText& name) {
  return FitsPath(name) && HasNoNul(name) && IsSafeRecordedName(name.text, name.length, true);
}

// The section's records, in full, as the format describes them.
bool CheckSection(const SectionView& section) {
  ByteReader r = ReaderOf(section);
  switch (section.id) {
    case kFilesSection:
    case kShortcutsSection: {
      u32 count = 0;
      if (!ReadU32(&r, &count)) return false;
      // Each record takes at least 5 bytes, so a count that the data cannot hold ends the
      // loop early at the first failed read.
      for (u32 i = 0; i < count; ++i) {
        FileRecord file;
        ShortcutRecord shortcut;
        bool ok = section.id == kFilesSection ? ReadFileRecord(&r, &file)
                                              : ReadShortcutRecord(&r, &shortcut);
        if (!ok) return false;
      }
      return r.left == 0;
    }
    case kRegistryKeysSection:
    case kEmptyRegistryKeysSection:
      while (r.left) {
        RegistryKeyRecord key;
        if (!ReadRegistryKeyRecord(&r, &key)) return false;
      }
      return true;
    case kRegistryValuesSection:
      while (r.left) {
        RegistryValueRecord value;
        if (!ReadRegistryValueRecord(&r, &value)) return false;
      }
      return true;
    case kIniEntriesSection:
      while (r.left) {
        IniEntryRecord entry;
        if (!ReadIniEntryRecord(&r, &entry)) return false;
      }
      return true;
    case kTextsSection:
      while (r.left) {
        CountedText text;
        if (!ReadCountedText(&r, &text)) return false;
      }
      return true;
    case kUninstallKeySection: {
      CountedText name;
      return ReadCountedText(&r, &name) && IsRegistryKeyPath(name) && r.left == 0;
    }
    default:
      return true;  // a section this uninstaller does not know: its length was checked
  }
}

}  // namespace

bool ReadByte(ByteReader* r, u8* value) {
  if (r->left < 1) return false;
  *value = r->at[0];
  r->at += 1;
  r->left -= 1;
  return true;
}

bool ReadU16(ByteReader* r, u16* value) {
  if (r->left < 2) return false;
  *value = ReadU16(r->at);
  r->at += 2;
  r->left -= 2;
  return true;
}

bool ReadU32(ByteReader* r, u32* value) {
  if (r->left < 4) return false;
  *value = ReadU32(r->at);
  r->at += 4;
  r->left -= 4;
  return true;
}

bool ReadCountedText(ByteReader* r, CountedText* text) {
  u16 length = 0;
  if (!ReadU16(r, &length) || length > r->left) return false;
  text->text = reinterpret_cast<const char*>(r->at);
  text->length = length;
  r->at += length;
  r->left -= length;
  return true;
}

bool IsAbsoluteFolder(const CountedText& folder) {
  return IsRecordFolder(folder) && folder.text[0] != '.';
}

bool IsRecordFolder(const CountedText& folder) {
  return FitsPath(folder) && HasNoNul(folder) && IsSafeRecordedFolder(folder.text, folder.length);
}

bool IsRegistryKeyPath(const CountedText& key) {
  if (key.length == 0 || !FitsPath(key) || !HasNoNul(key)) return false;
  if (key.text[0] == '\\' || key.text[key.length - 1] == '\\') return false;
  for (u32 i = 1; i < key.length; ++i)
    if (key.text[i] == '\\' && key.text[i - 1] == '\\') return false;
  return true;
}

bool ReadFileRecord(ByteReader* r, FileRecord* record) {
  return ReadCountedText(r, &record->folder) && IsRecordFolder(record->folder) &&
         ReadCountedText(r, &record->name) && IsFileName(record->name) &&
         ReadByte(r, &record->flags);
}

bool ReadShortcutRecord(ByteReader* r, ShortcutRecord* record) {
  return ReadByte(r, &record->depth) && ReadCountedText(r, &record->folder) &&
         IsAbsoluteFolder(record->folder) && ReadCountedText(r, &record->name) &&
         IsFileName(record->name) && IsShortcutFileName(record->name.text, record->name.length);
}

// A profile text: not empty, no NUL, and short enough for the uninstaller's buffers.
bool IsIniName(const CountedText& text) { return text.length && FitsPath(text) && HasNoNul(text); }

bool ReadIniEntryRecord(ByteReader* r, IniEntryRecord* record) {
  return ReadCountedText(r, &record->folder) &&
         (record->folder.length == 0 || IsRecordFolder(record->folder)) &&
         ReadCountedText(r, &record->name) && record->name.length && IsFileName(record->name) &&
         ReadCountedText(r, &record->section) && IsIniName(record->section) &&
         ReadCountedText(r, &record->key) && IsIniName(record->key);
}

bool ReadRegistryValueRecord(ByteReader* r, RegistryValueRecord* record) {
  if (!ReadU32(r, &record->root) || !ReadCountedText(r, &record->key) ||
      !IsRegistryKeyPath(record->key) || !ReadCountedText(r, &record->name) ||
      !FitsPath(record->name) || !HasNoNul(record->name))
    return false;
  for (u32 i = 0; i < record->key.length; ++i)
    if (record->key.text[i] == '\\') return true;
  return false;
}

bool ReadRegistryKeyRecord(ByteReader* r, RegistryKeyRecord* record) {
  return ReadU32(r, &record->root) && ReadCountedText(r, &record->key) &&
         IsRegistryKeyPath(record->key) &&
         IsRemovableRegistryKey(record->root, record->key.text, record->key.length);
}

u32 FindImageEnd(const u8* file, u32 fileSize) {
  if (fileSize < 0x40 || file[0] != 'M' || file[1] != 'Z') return 0;
  u32 pe = ReadU32(file + 0x3C);
  if (pe > fileSize || fileSize - pe < 24 || memcmp(file + pe, "PE\0\0", 4) != 0) return 0;
  u32 sections = ReadU16(file + pe + 6);
  u32 optionalHeader = ReadU16(file + pe + 20);
  if (sections == 0 || sections > kMaxPeSections) return 0;
  // 64-bit sums: every term is below 2^32, so none of them can wrap.
  uint64_t table = static_cast<uint64_t>(pe) + 24 + optionalHeader;
  uint64_t end = table + static_cast<uint64_t>(sections) * kPeSectionEntrySize;
  if (end > fileSize) return 0;
  for (u32 i = 0; i < sections; ++i) {
    const u8* entry = file + table + i * kPeSectionEntrySize;
    u32 rawSize = ReadU32(entry + 16);
    u32 rawOffset = ReadU32(entry + 20);
    if (rawSize == 0) continue;
    uint64_t rawEnd = static_cast<uint64_t>(rawOffset) + rawSize;
    if (rawEnd > fileSize) return 0;
    if (rawEnd > end) end = rawEnd;
  }
  // A signed uninstaller: the certificate table that the security directory names follows
  // the sections, and the data follows the table.
  uint64_t optional = static_cast<uint64_t>(pe) + 24;
  if (optionalHeader >= kPeSecurityDirectoryAt + 8 && ReadU16(file + optional) == kPe32Magic &&
      ReadU32(file + optional + kPeDirectoryCountAt) > kPeSecurityDirectory) {
    u32 tableAt = ReadU32(file + optional + kPeSecurityDirectoryAt);
    u32 tableSize = ReadU32(file + optional + kPeSecurityDirectoryAt + 4);
    uint64_t tableEnd = static_cast<uint64_t>(tableAt) + tableSize;
    if (tableSize != 0) {
      if (tableEnd > fileSize) return 0;
      if (tableEnd > end) end = tableEnd;
    }
  }
  return static_cast<u32>(end);
}

// On entry `file` holds `fileSize` bytes of the uninstaller's own file. On exit `log` points
// into it: the start of the sections, the end record, the number of groups and the texts.
// Readable only when every header lies inside the data, every section holds exactly the
// records it announces, each group begins with its files section and the file ends with one
// end record.
LogState ReadUninstallLog(const u8* file, u32 fileSize, UninstallLog* log) {
  memset(log, 0, sizeof *log);
  log->file = file;
  log->fileSize = fileSize;
  u32 start = FindImageEnd(file, fileSize);
  if (start == 0) return LogState::NotAnImage;
  log->sectionsStart = start;
  if (start == fileSize) return LogState::Missing;
  // Without its end record the file was cut short (an interrupted setup) or patched; the
  // sections before the damage are still walked, only to find texts for the report.
  u32 endAt = fileSize;
  bool endRecordFound = false;
  if (fileSize - start >= kSectionHeaderSize) {
    u32 at = fileSize - kSectionHeaderSize;
    endRecordFound = ReadU16(file + at) == kEndRecordId &&
                     (ReadU16(file + at + kChunkFlagsAt) & kEndRecordFlags) &&
                     ReadU32(file + at + kChunkLengthAt) == 0;
    if (endRecordFound) endAt = at;
  }

  u32 at = start;
  while (at < endAt) {
    if (endAt - at < kSectionHeaderSize) return LogState::Damaged;
    SectionView section;
    section.id = ReadU16(file + at);
    u16 flags = ReadU16(file + at + 2);
    section.length = ReadU32(file + at + 4);
    if (section.length > endAt - at - kSectionHeaderSize) return LogState::Damaged;
    if (flags != 0 || section.id == kEndRecordId || section.id == kNoSection)
      return LogState::Damaged;
    if (section.id == kFilesSection) ++log->groupCount;
    if (log->groupCount == 0) return LogState::Damaged;
    section.group = log->groupCount - 1;
    section.data = file + at + kSectionHeaderSize;
    if (!CheckSection(section)) return LogState::Damaged;
    if (section.id == kTextsSection) {
      log->texts = section.data;
      log->textsLength = section.length;
    }
    at += kSectionHeaderSize + section.length;
  }
  if (!endRecordFound) return LogState::Damaged;
  if (log->groupCount == 0) return LogState::Missing;
  log->endRecord = endAt;
  return LogState::Readable;
}

bool NextSection(const UninstallLog& log, SectionCursor* cursor, SectionView* section) {
  if (cursor->offset == 0) {
    cursor->offset = log.sectionsStart;
    cursor->group = 0;
  }
  u32 at = cursor->offset;
  if (at >= log.endRecord || log.endRecord - at < kSectionHeaderSize) return false;
  u32 length = ReadU32(log.file + at + 4);
  if (length > log.endRecord - at - kSectionHeaderSize) return false;
  section->id = ReadU16(log.file + at);
  if (section->id == kFilesSection) ++cursor->group;
  section->group = cursor->group ? cursor->group - 1 : 0;
  section->data = log.file + at + kSectionHeaderSize;
  section->length = length;
  cursor->offset = at + kSectionHeaderSize + length;
  return true;
}

void ForEachSectionNewestFirst(const UninstallLog& log, u16 id, SectionVisitor visit, void* context) {
  for (u32 group = log.groupCount; group-- > 0;) {
    SectionCursor cursor = {0, 0};
    SectionView section;
    while (NextSection(log, &cursor, &section))
      if (section.group == group && section.id == id) visit(context, section);
  }
}

namespace {

template <typename Record, typename Visitor>
struct RecordWalk {
  Visitor visit;
  void* context;
  bool (*read)(ByteReader*, Record*);
};

template <typename Record, typename Visitor>
void VisitCountedRecords(void* walkContext, const SectionView& section) {
  const auto* walk = static_cast<const RecordWalk<Record, Visitor>*>(walkContext);
  ByteReader r = ReaderOf(section);
  u32 count = 0;
  if (!ReadU32(&r, &count)) return;
  Record record;
  for (u32 i = 0; i < count && walk->read(&r, &record); ++i) walk->visit(walk->context, record);
}

}  // namespace

void ForEachFileRecordNewestFirst(const UninstallLog& log, FileRecordVisitor visit, void* context) {
  RecordWalk<FileRecord, FileRecordVisitor> walk = {visit, context, ReadFileRecord};
  ForEachSectionNewestFirst(log, kFilesSection, VisitCountedRecords<FileRecord, FileRecordVisitor>, &walk);
}

void ForEachShortcutNewestFirst(const UninstallLog& log, ShortcutRecordVisitor visit, void* context) {
  RecordWalk<ShortcutRecord, ShortcutRecordVisitor> walk = {visit, context, ReadShortcutRecord};
  ForEachSectionNewestFirst(log, kShortcutsSection,
                            VisitCountedRecords<ShortcutRecord, ShortcutRecordVisitor>, &walk);
}

CountedText GetUninstallText(const UninstallLog& log, u32 index, bool* found) {
  CountedText text = {"", 0};
  *found = log.texts != nullptr;
  ByteReader r = {log.texts, log.textsLength};
  for (u32 i = 0; r.left; ++i) {
    CountedText t;
    if (!ReadCountedText(&r, &t)) break;
    if (i == index) return t;
  }
  return text;
}

}  // namespace lading
