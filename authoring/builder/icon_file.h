// The pictures of a Windows .ico file, as the resources of a program carry them: one RT_ICON
// per picture and an RT_GROUP_ICON directory that names them.
#pragma once

#include <cstdint>
#include <vector>

#include "writer/bytes.h"

namespace lading::authoring {

// One picture of an icon: its directory entry's fields and its bytes (a BITMAPINFOHEADER with
// colour and mask bits, or a PNG file).
struct IconPicture {
  uint8_t width = 0;   // 0: 256 pixels
  uint8_t height = 0;
  uint8_t colourCount = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  writer::Bytes bits;
};

// The pictures of a .ico file's bytes; std::invalid_argument saying what is wrong, in words
// that follow the file's name.
std::vector<IconPicture> ReadIconFile(const writer::Bytes& file);

// The RT_GROUP_ICON directory of `pictures`, the first picture's resource id `firstId` and
// each next one's one more.
writer::Bytes IconGroupDirectory(const std::vector<IconPicture>& pictures, uint16_t firstId);

// The RT_ICON ids that an RT_GROUP_ICON directory names; those of a damaged directory's
// readable entries.
std::vector<uint16_t> IconIdsOfGroup(const writer::Bytes& group);

}  // namespace lading::authoring
