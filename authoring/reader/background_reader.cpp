/*
 * Decodes the setup image's background records into a BackgroundInfo: screen sizes paired one to
 * one with background bitmaps, the title text and the title style. Every field is read
 * little-endian through U32, which throws ReadError when a field runs past its record. Each
 * inconsistency between records throws too, so a result is returned only when all of them pass. An
 * empty record is left out of the result.
 */
#include "reader/background_reader.h"

#include "formats/package_format.h"

namespace lading::reader {
namespace {

uint32_t U32(const Bytes& b, uint64_t at, const char* what) {
  // Little-endian: the bytes 01 02 03 04 give 0x04030201.
  if (at + 4 > b.size()) throw ReadError(std::string(what) + ": a field runs past the record");
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

BackgroundInfo ReadBackground(const SetupImage& setup) {
  BackgroundInfo info;
  if (!setup.screenSizes.empty()) {
    uint64_t count = U32(setup.screenSizes, kScreenSizeCountAt, "screen sizes");
    // The count is bounded by the entries that fit after kScreenSizesAt, so every entry read below
    // lies inside the record.
    if (count > (setup.screenSizes.size() - kScreenSizesAt) / kScreenSizeEntrySize)
      throw ReadError("screen sizes: the count is larger than the record");
    // Pictures and sizes pair by index, so their counts must agree.
    if (count != setup.backgroundPictures.size())
      throw ReadError("screen sizes: " + std::to_string(count) + " sizes for " +
                      std::to_string(setup.backgroundPictures.size()) + " background pictures");
    for (uint32_t i = 0; i < count; ++i) {
      BackgroundPictureInfo p;
      uint64_t at = kScreenSizesAt + uint64_t{kScreenSizeEntrySize} * i;
      p.screenWidth = static_cast<int32_t>(U32(setup.screenSizes, at, "screen sizes"));
      p.screenHeight = static_cast<int32_t>(U32(setup.screenSizes, at + 4, "screen sizes"));
      const Bytes& bmp = setup.backgroundPictures[i];
      constexpr uint32_t kInfoAt = 14;  // after the BITMAPFILEHEADER
      // A .bmp must start with "BM" and hold a 40-byte info header after the 14-byte file header.
      if (bmp.size() < kInfoAt + 40 || bmp[0] != 'B' || bmp[1] != 'M')
        throw ReadError("background picture " + std::to_string(i + 1) + " is not a .bmp file");
      p.width = static_cast<int32_t>(U32(bmp, kInfoAt + 4, "background picture"));
      p.height = static_cast<int32_t>(U32(bmp, kInfoAt + 8, "background picture"));
      // The four bytes at +12 hold the plane count and then the bit count; shifting right by 16
      // keeps the bit count, the 16-bit field at +14.
      p.bits = static_cast<uint16_t>(U32(bmp, kInfoAt + 12, "background picture") >> 16);
      info.pictures.push_back(p);
    }
  } else if (!setup.backgroundPictures.empty()) {
    throw ReadError("background pictures without their screen sizes");
  }
  if (!setup.backgroundTitle.empty()) {
    size_t end = 0;
    while (end < setup.backgroundTitle.size() && setup.backgroundTitle[end]) ++end;
    // The title is the bytes before the first zero byte; a record with no zero byte is rejected.
    if (end == setup.backgroundTitle.size()) throw ReadError("background title: the text has no terminator");
    info.title.assign(setup.backgroundTitle.begin(), setup.backgroundTitle.begin() + end);
  }
  if (!setup.titleStyle.empty()) {
    const Bytes& s = setup.titleStyle;
    // Height, weight, italic flag and face are read at fixed offsets from kTitleFontAt.
    if (s.size() < kTitleStyleSize) throw ReadError("title style: the record is too short");
    info.hasTitleStyle = true;
    info.shadowColour = U32(s, kTitleShadowColourAt, "title style");
    info.textColour = U32(s, kTitleTextColourAt, "title style");
    info.alignment = U32(s, kTitleAlignmentAt, "title style");
    info.fontHeight = static_cast<int32_t>(U32(s, kTitleFontAt, "title style"));
    info.fontWeight = static_cast<int32_t>(U32(s, kTitleFontAt + 16, "title style"));
    info.italic = s[kTitleFontAt + 20] != 0;
    constexpr uint32_t kFaceAt = kTitleFontAt + 28, kFaceSize = 32;
    // The face takes at most 32 bytes and stops at the first zero byte, so a name filling all 32
    // is taken whole without a terminator.
    for (uint32_t i = 0; i < kFaceSize && s[kFaceAt + i]; ++i) info.fontFace += static_cast<char>(s[kFaceAt + i]);
  }
  return info;
}

}  // namespace lading::reader
