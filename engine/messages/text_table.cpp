#include "messages/text_table.h"

#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {
// The one empty text handed out for everything missing; nobody writes through a text.
const char kEmptyText[1] = {0};
}  // namespace

const char* FindPackedString(const u8* block, u32 blockSize, u32 at, u32 index) {
  // Every step stays below blockSize, so strings that run past the end of the block give the
  // empty text instead of a read beyond it.
  for (u32 skipped = 0; skipped < index; ++skipped) {
    while (at < blockSize && block[at]) ++at;
    if (at >= blockSize) return kEmptyText;
    ++at;
  }
  u32 end = at;
  while (end < blockSize && block[end]) ++end;
  if (end >= blockSize) return kEmptyText;
  return reinterpret_cast<const char*>(block + at);
}

const char* GetTextIn(const u8* record, u32 recordSize, i32 section, i32 index) {
  if (!record || section < 0 || section >= static_cast<i32>(kTextSections) || index < 0)
    return kEmptyText;
  if (recordSize < kSectionOffsetsAt + 4 * kTextSections) return kEmptyText;
  u32 offset = ReadU32(record + kSectionOffsetsAt + 4 * section);
  // The count's two bytes must lie inside the record.
  if (offset == 0 || offset > recordSize - 2) return kEmptyText;
  u32 count = ReadU16(record + offset);
  if (static_cast<u32>(index) >= count) return kEmptyText;
  return FindPackedString(record, recordSize, offset + 2, static_cast<u32>(index));
}

const char* GetText(i32 section, i32 index) {
  return GetTextIn(gState.currentRecord, gState.currentRecordSize, section, index);
}

void FormatPageTitle(char* buffer, u32 capacity, const char* title) {
  if (capacity == 0) return;
  if (title[0] == 0 || title[0] == '<') {
    CopyText(buffer, title, capacity);
    return;
  }
  // A title cut to fit still closes its bold: room for "</b>" is kept back first.
  const u32 closeLength = 4;
  CopyText(buffer, "<b>", capacity);
  AppendText(buffer, title, capacity > closeLength ? capacity - closeLength : 0);
  AppendText(buffer, "</b>", capacity);
}

}  // namespace lading
