#include "ui/text_table.h"

#include "startup/install_state.h"

namespace lading {
namespace {
const char kEmptyText[1] = {0};
}

const char* GetTextIn(const u8* record, u32 recordSize, i32 section, i32 index) {
  if (!record || section < 0 || section >= static_cast<i32>(kTextSections) || index < 0)
    return kEmptyText;
  if (recordSize < kSectionOffsetsAt + 4 * kTextSections) return kEmptyText;
  u32 offset = ReadU32(record + kSectionOffsetsAt + 4 * section);
  if (offset == 0 || offset > recordSize - 2) return kEmptyText;
  u32 count = ReadU16(record + offset);
  if (static_cast<u32>(index) >= count) return kEmptyText;
  u32 at = offset + 2;
  // Skip `index` strings; every step stays inside the record, so a section whose strings run
  // past the record's end gives the empty text instead of a read beyond it.
  for (i32 skipped = 0; skipped < index; ++skipped) {
    while (at < recordSize && record[at]) ++at;
    if (at >= recordSize) return kEmptyText;
    ++at;
  }
  u32 end = at;
  while (end < recordSize && record[end]) ++end;
  if (end >= recordSize) return kEmptyText;
  return reinterpret_cast<const char*>(record + at);
}

const char* GetText(i32 section, i32 index) {
  return GetTextIn(gState.currentRecord, gState.currentRecordSize, section, index);
}

}  // namespace lading
