/*
 * Turns a Look's full-screen background into package data: a flags word for the settings and a
 * list of zlib-compressed records. BackgroundRecords converts each background picture to a DIB and
 * stores it as a whole .bmp. The screen-size record is written before the bitmaps, and the title
 * text and its style follow when a title is given. In window mode both functions give nothing (0
 * or no records).
 */
#include "builder/background_records.h"

#include "builder/look_picture_file.h"
#include "builder/packed_dib.h"
#include "builder/wizard_layout.h"
#include "formats/package_format.h"
#include "writer/chunks.h"
#include "writer/small_records.h"

namespace lading::authoring {

uint32_t BackgroundFlags(const Look& look) {
  if (!look.fullScreen) return 0;
  // The picture place counts only when there is a picture; for example, a place of 2 with no
  // pictures yields 0.
  uint32_t place = look.backgroundPictures.empty() ? 0 : look.backgroundPicturePlace;
  return place | (look.fullScreenMaximised ? BackgroundMaximised : 0);
}

std::vector<writer::Bytes> BackgroundRecords(const Look& look, const std::string& title) {
  std::vector<writer::Bytes> records;
  if (!look.fullScreen) return records;
  std::vector<writer::ScreenSize> sizes;
  std::vector<writer::Bytes> pictures;
  for (size_t i = 0; i < look.backgroundPictures.size(); ++i) {
    const BackgroundPicture& b = look.backgroundPictures[i];
    writer::Bytes dib = LookPictureDib(b.picture, "background_pictures[" + std::to_string(i) + "]",
                                       look.backgroundColour, look.pictureBits);
    auto [width, height] = DibSize(dib);
    // A zero screen dimension falls back to the picture's own: screenWidth 0 on a 640x480 DIB
    // gives 640.
    sizes.push_back({b.screenWidth ? b.screenWidth : width, b.screenHeight ? b.screenHeight : height});
    pictures.push_back(BmpFileOfDib(dib));
  }
  // With no pictures, neither the sizes record nor any bitmap record is written.
  if (!sizes.empty()) {
    records.push_back(writer::EncodeCompressedChunk(ScreenSizesChunk, writer::EncodeScreenSizes(sizes),
                                                    writer::Method::Zlib));
    for (const writer::Bytes& bmp : pictures)
      records.push_back(writer::EncodeCompressedChunk(BackgroundBitmapChunk, bmp, writer::Method::Zlib));
  }
  // An empty title writes neither the title record nor its style.
  if (!title.empty()) {
    const BackgroundTitle& t = look.backgroundTitle;
    writer::TitleStyle style;
    style.shadowColour = t.shadowColour;
    style.textColour = t.colour;
    style.alignment = t.alignRight ? 1 : 0;
    style.font = LogFont(t.font, t.size);
    int32_t weight = t.bold ? 700 : 400;  // FW_BOLD, FW_NORMAL
    // Stores lfWeight little-endian at LOGFONT bytes 16 to 19; 700 becomes 0xBC, 0x02, 0, 0.
    for (int i = 0; i < 4; ++i) style.font[16 + i] = static_cast<uint8_t>(weight >> (8 * i));
    style.font[20] = t.italic ? 1 : 0;  // lfItalic
    records.push_back(writer::EncodeCompressedChunk(BackgroundTitleChunk, writer::EncodeText(title),
                                                    writer::Method::Zlib));
    records.push_back(writer::EncodeCompressedChunk(TitleStyleChunk, writer::EncodeTitleStyle(style),
                                                    writer::Method::Zlib));
  }
  return records;
}

}  // namespace lading::authoring
