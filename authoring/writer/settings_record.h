// SetupSettings with the page and button-bar layouts it carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/package_format.h"
#include "writer/bytes.h"

namespace lading::writer {

using lading::kSystemColour;

struct ControlLayout {
  uint16_t kind = 0;
  uint16_t id = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t options = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PageLayout {
  uint32_t flags = 0;
  uint32_t backgroundColour = kSystemColour;
  uint32_t textColour = kSystemColour;
  uint32_t editColour = kSystemColour;
  int32_t sidePanelWidth = 0;
  uint32_t sidePanelColour = kSystemColour;
  uint32_t sideBitmap = 0;
  int32_t bannerHeight = 0;
  uint32_t bannerColour = kSystemColour;
  uint32_t bannerTextColour = kSystemColour;
  uint32_t bannerBitmap = 0;
  std::vector<ControlLayout> pageControls;
  std::vector<ControlLayout> bannerControls;
};

struct SetupSettings {
  uint32_t flags = 0;
  uint32_t colour1 = 0;
  uint32_t colour2 = 0;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  uint8_t frameFlags = 0;
  std::array<uint8_t, 60> wizardFont{};  // LOGFONTA as stored
  uint32_t buttonBarColour = kSystemColour;
  int32_t buttonBarHeight = 0;
  std::vector<ControlLayout> buttonBarControls;
  uint32_t installedKeyRoot = 0;  // predefined root handle value, e.g. 0x80000002; 0 = none
  std::string installedKey;       // the texts: empty = none (offset 0)
  std::string requiredFile;
  std::string downloadLocation;
  std::array<std::optional<PageLayout>, 13> pages;  // by PageId
};

// Fixed part, then the button-bar controls, the texts, and each page layout followed by its
// page and banner controls; every offset filled in.
Bytes EncodeSettings(const SetupSettings& settings);
Bytes EncodeControls(const std::vector<ControlLayout>& controls);

}  // namespace lading::writer
