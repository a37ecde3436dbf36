/*
 * Each record the loader keeps is checked before any of its offsets is used. A public check first
 * requires the record's fixed part, then tests every offset field that part holds. Optional texts
 * (offset 0 means absent) must end with a NUL inside the record, and control arrays must fit. Text
 * sections and file entries are walked string by string. RecordText hands out a text pointer only
 * after the same NUL test.
 */
#include "package/record_checks.h"

#include "formats/package_format.h"
#include "package/package.h"

namespace lading {
namespace {

// True when `count` records of `recordSize` bytes starting at `offset` fit in `size`.
bool ArrayInside(u32 size, u32 offset, u32 count, u32 recordSize) {
  // An empty array passes whatever its offset, since nothing will be read through it.
  if (count == 0) return true;
  // The sum is taken in 64 bits so it cannot wrap: offset 0xFFFFFFF0 with 2 records of 16 bytes
  // ends at 0x100000010, which is rejected instead of wrapping to 16.
  uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * recordSize;
  return end <= size;
}

bool OptionalTextInside(const u8* record, u32 size, u32 fieldAt) {
  u32 offset = ReadU32(record + fieldAt);
  // Offset 0 means the text is absent and passes.
  return offset == 0 || IsTextInside(record, size, offset);
}

bool CheckPageLayout(const u8* settings, u32 size, u32 layoutAt) {
  // The fixed layout must fit before its fields are read. Its two arrays are then measured against
  // `room`, the bytes from the layout to the end of the record, so their offsets count from the
  // layout's start.
  if (static_cast<uint64_t>(layoutAt) + kPageLayoutSize > size) return false;
  const u8* layout = settings + layoutAt;
  u32 room = size - layoutAt;
  return ArrayInside(room, ReadU32(layout + kPageControlsAt), ReadU16(layout + kPageControlCountAt),
                     kControlLayoutSize) &&
         ArrayInside(room, ReadU32(layout + kBannerControlsAt),
                     ReadU16(layout + kBannerControlCountAt), kControlLayoutSize);
}

// A text section: u16 count, then that many terminated strings, all inside the record.
bool CheckSection(const u8* record, u32 size, u32 offset) {
  if (static_cast<uint64_t>(offset) + kSectionCountSize > size) return false;
  u32 count = ReadU16(record + offset);
  u32 at = offset + kSectionCountSize;
  for (u32 i = 0; i < count; ++i) {
    while (at < size && record[at]) ++at;
    // A string that runs to `size` without a NUL fails. With size 10 and nonzero bytes at 8 and 9,
    // `at` reaches 10 and the check returns false.
    if (at >= size) return false;
    ++at;
  }
  return true;
}

// One entry at `at`; on success `*next` is where the following entry starts.
bool CheckFileEntry(const u8* table, u32 size, u32 at, u32* next) {
  // This needs at <= size, which CheckFileTable keeps because the previous entry's recordSize was
  // at most size - at.
  if (size - at < kFileEntryFixedSize) return false;
  const u8* entry = table + at;
  u32 recordSize = ReadU32(entry + kEntryRecordSizeAt);
  u32 stringsAt = kFileEntryFixedSize + OptionalBlocksSize(ReadU32(entry + kEntryFlagsAt));
  // The entry must lie within the table and leave at least one byte, a terminator, for each
  // string. That also rules out recordSize 0, so each entry moves `at` forward.
  if (recordSize > size - at || recordSize < stringsAt + kFileEntryStringCount) return false;
  u32 p = stringsAt;
  for (u32 i = 0; i < kFileEntryStringCount; ++i) {
    while (p < recordSize && entry[p]) ++p;
    if (p >= recordSize) return false;
    ++p;
  }
  *next = at + recordSize;
  return true;
}

}  // namespace

bool IsTextInside(const u8* record, u32 size, u32 offset) {
  if (!record || offset >= size) return false;
  for (u32 at = offset; at < size; ++at)
    if (record[at] == 0) return true;
  return false;
}

bool CheckSettingsRecord(const u8* settings, u32 size) {
  if (!settings || size < kSetupSettingsFixedSize) return false;
  if (!ArrayInside(size, ReadU32(settings + kSettingsButtonBarControlsAt),
                   ReadU32(settings + kSettingsButtonBarCountAt), kControlLayoutSize))
    return false;
  if (!OptionalTextInside(settings, size, kSettingsInstalledKeyOffsetAt) ||
      !OptionalTextInside(settings, size, kSettingsRequiredFileAt) ||
      !OptionalTextInside(settings, size, kSettingsDownloadLocationAt))
    return false;
  for (u32 page = 0; page < kPageCount; ++page) {
    // Each page has a u32 layout offset in a table; 0 means the page has no layout.
    u32 layoutAt = ReadU32(settings + kSettingsPageLayoutsAt + 4 * page);
    if (layoutAt && !CheckPageLayout(settings, size, layoutAt)) return false;
  }
  return true;
}

bool CheckLanguageRecord(const u8* record, u32 size) {
  if (!record || size < kLanguageRecordFixedSize) return false;
  for (u32 fieldAt : kLanguageTextFields)
    if (!OptionalTextInside(record, size, fieldAt)) return false;
  bool sequenceEnds = false;
  // The loop stops at the first end marker, and the marker must lie within kPageSequenceSize
  // bytes.
  for (u32 i = 0; i < kPageSequenceSize && !sequenceEnds; ++i)
    sequenceEnds = record[kPageSequenceAt + i] == kPageSequenceEnd;
  if (!sequenceEnds) return false;
  for (u32 section = 0; section < kLanguageSectionCount; ++section) {
    u32 offset = ReadU32(record + kLanguageSectionOffsetsAt + 4 * section);
    if (offset && !CheckSection(record, size, offset)) return false;
  }
  return true;
}

bool CheckFileTable(const u8* table, u32 size) {
  if (!table || size < kFileTableEntriesAt) return false;
  u32 count = ReadU32(table + kFileTableCountAt);
  u32 at = kFileTableEntriesAt;
  // The count is read from the table itself. If it claims more entries than fit, the check fails
  // once `at` reaches the table's end.
  for (u32 i = 0; i < count; ++i)
    if (!CheckFileEntry(table, size, at, &at)) return false;
  return true;
}

const char* RecordText(const u8* record, u32 recordSize, u32 fieldAt) {
  // The field itself must lie in the fixed part, so the size test above already guarantees it can
  // be read.
  if (!record || recordSize < kLanguageRecordFixedSize || fieldAt + 4 > kLanguageRecordFixedSize)
    return nullptr;
  u32 offset = ReadU32(record + fieldAt);
  if (offset == 0 || !IsTextInside(record, recordSize, offset)) return nullptr;
  return reinterpret_cast<const char*>(record + offset);
}

}  // namespace lading
