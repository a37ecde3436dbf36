#include "wizard/painting/palette.h"

namespace lading {

bool DisplayNeedsPalette(i32 planes, i32 bitsPerPixel) { return planes * bitsPerPixel <= 8; }

bool PaletteEntriesOf(const DibView& picture, u8 entries[kPaletteSize * 4]) {
  if (picture.bitCount != 8) return false;
  const u8* table = picture.info + kDibHeaderSize;
  for (u32 i = 0; i < kPaletteSize; ++i) {
    u8* e = entries + 4 * i;
    // A table shorter than 256 entries ends inside the record: the rest is not read.
    bool inTable = i < picture.colourCount;
    e[0] = inTable ? table[4 * i + 2] : 0;
    e[1] = inTable ? table[4 * i + 1] : 0;
    e[2] = inTable ? table[4 * i] : 0;
    // The twenty static colours of a palette display stay where Windows keeps them.
    e[3] = (i < 10 || i >= kPaletteSize - 10) ? kNoCollapse : 0;
  }
  return true;
}

}  // namespace lading
