#include "package/screen_choice.h"

#include "formats/package_format.h"

namespace lading {

// An exact match wins. Otherwise a picture that reaches the screen in some dimension is
// preferred (it can be shrunk or cropped without leaving a border), and among those the
// smallest; among pictures smaller than the screen in both dimensions, the largest. Ties keep
// the earlier entry.
i32 ChooseScreenSize(const u8* sizes, u32 count, i32 width, i32 height) {
  i32 chosen = -1, chosenWidth = 0, chosenHeight = 0;
  for (u32 i = 0; i < count; ++i) {
    const u8* entry = sizes + i * kScreenSizeEntrySize;
    i32 w = static_cast<i32>(ReadU32(entry));
    i32 h = static_cast<i32>(ReadU32(entry + 4));
    if (w == width && h == height) return static_cast<i32>(i);
    bool take;
    if (chosen < 0)
      take = true;
    else if (w < width && h < height)
      take = w > chosenWidth && h > chosenHeight;
    else
      take =
          (w < chosenWidth && h < chosenHeight) || (chosenWidth < width && chosenHeight < height);
    if (take) {
      chosen = static_cast<i32>(i);
      chosenWidth = w;
      chosenHeight = h;
    }
  }
  return chosen;
}

}  // namespace lading
