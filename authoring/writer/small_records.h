// The small package records: screen sizes, single page, title style, page bitmaps and the
// background title.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "writer/bytes.h"

namespace lading::writer {

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct TitleStyle {
  uint32_t shadowColour = 0;
  uint32_t textColour = 0;
  uint32_t alignment = 0;          // 0 = left, otherwise right
  std::array<uint8_t, 60> font{};  // LOGFONTA as stored
};

// u32 count, then (width, height) pairs: one per BackgroundBitmapChunk that follows.
Bytes EncodeScreenSizes(const std::vector<ScreenSize>& sizes);
// u16 page (0xFFFF = the page sequence), u16 language group. Always written stored.
Bytes EncodeSinglePage(uint16_t page, uint16_t languageGroup);
Bytes EncodeTitleStyle(const TitleStyle& style);
// u32 count, count u32 offsets, then the packed DIBs (BITMAPINFOHEADER, colours, bits).
Bytes EncodePageBitmaps(const std::vector<Bytes>& packedBitmaps);
// A NUL-terminated text (the background title).
Bytes EncodeText(const std::string& text);

// One value of the Add/Remove Programs details: `kind` is an UninstallDetailKind; `text` for
// texts and file references (a file's installed name), `number` for numbers.
struct UninstallDetail {
  uint8_t kind = 0;
  std::string name;
  std::string text;
  uint32_t number = 0;
};
// u32 count, then per value: u8 kind, u16-counted name, u16-counted text or u32 number.
Bytes EncodeUninstallDetails(const std::vector<UninstallDetail>& details);

}  // namespace lading::writer
