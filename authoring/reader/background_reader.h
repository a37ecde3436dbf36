// The full-screen background read back from a setup program's records: the screen size of
// each picture with the picture's own size and depth, the title text and its style. The
// records are untrusted: every count and length is checked, and a damaged one raises
// ReadError saying which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/setup_reader.h"

namespace lading::reader {

struct BackgroundPictureInfo {
  int32_t screenWidth = 0, screenHeight = 0;  // the screen it is meant for
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
};

struct BackgroundInfo {
  std::vector<BackgroundPictureInfo> pictures;
  std::string title;
  bool hasTitleStyle = false;
  uint32_t shadowColour = 0, textColour = 0, alignment = 0;
  std::string fontFace;
  int32_t fontHeight = 0, fontWeight = 0;
  bool italic = false;
};

BackgroundInfo ReadBackground(const SetupImage& setup);

}  // namespace lading::reader
