#include "wizard/painting/dib.h"

#include "formats/package_format.h"

namespace lading {
namespace {

constexpr u32 kWidthAt = 4, kHeightAt = 8, kPlanesAt = 12, kBitCountAt = 14;
constexpr u32 kCompressionAt = 16, kClrUsedAt = 32;

bool Refuse(DibView* view) {
  *view = DibView{};
  return false;
}

}  // namespace

u32 ColourTableEntries(u32 bitCount, u32 clrUsed) {
  if (clrUsed != 0) return clrUsed;
  return bitCount <= 8 ? 1u << bitCount : 0;
}

bool ValidateDib(const u8* data, u32 size, DibView* view) {
  if (!data || size < kDibHeaderSize || ReadU32(data) != kDibHeaderSize) return Refuse(view);
  i32 width = static_cast<i32>(ReadU32(data + kWidthAt));
  // A negative height (rows stored top first) is refused too: the engine's pictures are
  // written bottom row first, and the size is used as a positive extent everywhere.
  i32 height = static_cast<i32>(ReadU32(data + kHeightAt));
  u32 bitCount = ReadU16(data + kBitCountAt);
  if (width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide)
    return Refuse(view);
  if (ReadU16(data + kPlanesAt) != 1) return Refuse(view);
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return Refuse(view);
  // Compressed rows (RLE, bit fields) have no length that can be checked before GDI reads them.
  if (ReadU32(data + kCompressionAt) != 0) return Refuse(view);
  u32 colours = ColourTableEntries(bitCount, ReadU32(data + kClrUsedAt));
  if (colours > 256 || (bitCount <= 8 && colours > (1u << bitCount))) return Refuse(view);
  u32 infoSize = kDibHeaderSize + 4 * colours;
  // Rows are padded to four bytes. Both factors are bounded above, so the product fits.
  u32 rowBytes = (static_cast<u32>(width) * bitCount + 31) / 32 * 4;
  if (infoSize > size || rowBytes * static_cast<u32>(height) > size - infoSize)
    return Refuse(view);
  view->info = data;
  view->bits = data + infoSize;
  view->width = width;
  view->height = height;
  view->bitCount = bitCount;
  view->colourCount = colours;
  return true;
}

bool PageBitmap(const u8* record, u32 size, u32 number, DibView* view) {
  if (!record || number == 0 || size < kPageBitmapOffsetsAt) return Refuse(view);
  u32 count = ReadU32(record + kPageBitmapCountAt);
  if (number > count || number > (size - kPageBitmapOffsetsAt) / 4) return Refuse(view);
  u32 offset = ReadU32(record + kPageBitmapOffsetsAt + 4 * (number - 1));
  if (offset >= size) return Refuse(view);
  return ValidateDib(record + offset, size - offset, view);
}

bool BmpFilePicture(const u8* file, u32 size, DibView* view) {
  if (!file || size < kBmpFileHeaderSize) return Refuse(view);
  return ValidateDib(file + kBmpFileHeaderSize, size - kBmpFileHeaderSize, view);
}

}  // namespace lading
