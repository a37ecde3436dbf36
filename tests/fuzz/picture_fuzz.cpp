// Arbitrary bytes as a picture from the package: as a DIB, as a .bmp file and as the page
// bitmaps record. What the checks accept is read whole, so that AddressSanitizer sees any
// byte of a colour table or of the rows that lies outside the input.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "wizard/painting/dib.h"
#include "wizard/painting/palette.h"

namespace {

void ReadWhole(const lading::DibView& view, const uint8_t* end) {
  if (!view.info) return;
  uint32_t rowBytes = (static_cast<uint32_t>(view.width) * view.bitCount + 31) / 32 * 4;
  const uint8_t* last = view.bits + rowBytes * static_cast<uint32_t>(view.height);
  if (last > end) abort();  // a picture accepted past its record
  volatile uint8_t sum = 0;
  for (const uint8_t* p = view.info; p < last; ++p) sum = static_cast<uint8_t>(sum + *p);
  uint8_t entries[lading::kPaletteSize * 4];
  lading::PaletteEntriesOf(view, entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  // A copy whose end is the end of an allocation, as a record loaded from the package is.
  uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));
  if (size) memcpy(bytes, data, size);
  const uint32_t length = static_cast<uint32_t>(size);
  const uint8_t* end = bytes + length;
  lading::DibView view;
  if (lading::ValidateDib(bytes, length, &view)) ReadWhole(view, end);
  if (lading::BmpFilePicture(bytes, length, &view)) ReadWhole(view, end);
  for (uint32_t n = 0; n <= 4; ++n)
    if (lading::PageBitmap(bytes, length, n, &view)) ReadWhole(view, end);
  free(bytes);
  return 0;
}
