#include "core/page_sequence.h"

#include "core/install_state.h"
#include "formats/package_format.h"

namespace lading {

u8 PageAtPosition(i32 position) {
  // The loader accepts only records whose sequence ends inside its 15 bytes, but the position
  // can still point anywhere: read nothing outside the field.
  if (!gState.currentRecord || gState.currentRecordSize < kLanguageRecordFixedSize)
    return kNoPage;
  if (position < 0 || position >= static_cast<i32>(kPageSequenceSize)) return kNoPage;
  const u8* sequence = gState.currentRecord + kPageSequenceAt;
  for (i32 i = 0; i < position; ++i)
    if (sequence[i] == kPageSequenceEnd) return kNoPage;
  return sequence[position];
}

u8 GoToPage(u16 pageId) {
  for (i32 i = 0; i < static_cast<i32>(kPageSequenceSize); ++i) {
    u8 id = PageAtPosition(i);
    if (id == kNoPage) break;
    if (id == pageId) {
      gState.pagePosition = i - 1;
      gState.pageResult = kPageNext;
      return static_cast<u8>(i);
    }
  }
  return kNoPage;
}

}  // namespace lading
