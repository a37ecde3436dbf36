// The wizard's layouts read back from a settings record: the frame, the font, the button
// bar and each page's PageLayout with its controls. The record is untrusted: every offset
// and count is checked, and a damaged one raises ReadError saying which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/setup_reader.h"

namespace lading::reader {

struct ControlInfo {
  uint16_t kind = 0, id = 0;
  uint32_t style = 0, exStyle = 0, options = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PageLayoutInfo {
  int pageId = 0;
  uint32_t flags = 0;
  uint32_t backgroundColour = 0, textColour = 0, editColour = 0;
  int32_t sidePanelWidth = 0;
  uint32_t sidePanelColour = 0, sideBitmap = 0;
  int32_t bannerHeight = 0;
  uint32_t bannerColour = 0, bannerTextColour = 0, bannerBitmap = 0;
  std::vector<ControlInfo> pageControls, bannerControls;
};

struct WizardLayout {
  uint32_t flags = 0;
  uint32_t backgroundColour = 0, backgroundGradientColour = 0;
  int32_t frameWidth = 0, frameHeight = 0;
  uint8_t frameFlags = 0;
  std::string fontFace;
  int32_t fontHeight = 0, fontWeight = 0;
  uint32_t buttonBarColour = 0;
  int32_t buttonBarHeight = 0;
  std::vector<ControlInfo> buttonBar;
  std::vector<PageLayoutInfo> pages;  // those that have a layout, by page id
};

WizardLayout ReadWizardLayout(const Bytes& settings);

// (width, height, bits per pixel) of each bitmap of a page bitmaps record.
struct BitmapInfo {
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
};
std::vector<BitmapInfo> ReadPageBitmaps(const Bytes& record);

// "push button", "formatted text", ... or "kind N" for a kind the wizard skips.
std::string ControlKindName(uint16_t kind);

}  // namespace lading::reader
