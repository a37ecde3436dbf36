// The wizard's look as a project file describes it ([look]): sizes in pixels at 96 dpi,
// colours as Windows COLORREF values (0x00BBGGRR) or kSystemColour, which makes the wizard
// follow the user's theme and high-contrast mode. The defaults are the classic wizard:
// a 497 x 360 frame, a 46-pixel button bar with 75 x 23 buttons 11 apart, 57-pixel banners on
// inner pages and a 164-pixel picture down the side of the welcome and finish pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/package_format.h"

namespace lading::authoring {

// A banner or side picture: drawn by lading from the product's colour and initial, none, or
// a .png or .bmp file of the project.
struct LookPicture {
  enum class Source { Generated, None, File };
  Source source = Source::Generated;
  std::string path;  // absolute, for File
  int line = 0;      // where the project file names it
};

// A picture of the full-screen background, for screens of `screenWidth` x `screenHeight`
// (0: the picture's own size).
struct BackgroundPicture {
  LookPicture picture;
  int32_t screenWidth = 0, screenHeight = 0;
};

// The title painted on the full-screen background, with a shadow four pixels below and right.
struct BackgroundTitle {
  std::string text = "{product}";  // empty: no title
  std::string font = "Times New Roman";
  int32_t size = 32;  // points
  bool bold = true;
  bool italic = true;
  uint32_t colour = 0x00FFFFFF;
  uint32_t shadowColour = 0x00000000;
  bool alignRight = false;
};

struct Look {
  int32_t frameWidth = 497;
  int32_t frameHeight = 360;
  std::string fontName = "Tahoma";  // LOGFONTA face: at most 31 bytes
  int32_t fontSize = 8;             // points
  bool keepControlStyles = false;   // let visual styles draw the controls too

  int32_t buttonBarHeight = 46;
  bool buttonBarLine = true;  // etched line along its top
  uint32_t buttonBarColour = kSystemColour;
  int32_t buttonWidth = 75;
  int32_t buttonHeight = 23;
  int32_t buttonGap = 11;   // between Back and Next
  int32_t cancelGap = 16;   // before Cancel: a little more, so that it stands apart
  int32_t buttonMargin = 11;  // from the right edge of the bar

  int32_t bannerHeight = 57;             // inner pages
  uint32_t bannerColour = 0x00FFFFFF;    // the window white of classic wizards
  uint32_t bannerTextColour = 0x00000000;  // explicit, so that the banner stays readable
                                           // when a high-contrast theme makes text light
  bool bannerLine = true;
  int32_t sidePanelWidth = 164;  // welcome and finish pages
  uint32_t sidePanelColour = kSystemColour;
  uint32_t exteriorColour = 0x00FFFFFF;      // background of the welcome and finish pages
  uint32_t exteriorTextColour = 0x00000000;
  uint32_t pageColour = kSystemColour;
  uint32_t pageTextColour = kSystemColour;
  uint32_t editColour = kSystemColour;
  int32_t margin = 21;  // page content from the left and right edges
  // The welcome and finish pages carry their title and subtitle in a strip at the top,
  // `exteriorIndent` right of the side panel.
  int32_t exteriorBannerHeight = 96;
  int32_t exteriorIndent = 12;
  int32_t exteriorTitleSize = 12;  // points of their title; 0: the wizard font, bold

  // Full-screen mode: a background window covers the screen, painted as a vertical gradient
  // from the first colour to the second (one colour when they are equal).
  bool fullScreen = false;
  bool fullScreenCaption = true;  // the background window has a caption and system menu
  uint32_t backgroundColour = 0x00804000;  // #004080
  uint32_t backgroundGradientColour = 0x00000000;
  bool fullScreenMaximised = false;  // the background window starts maximised
  std::vector<BackgroundPicture> backgroundPictures;  // one per screen size; the engine picks
  // SettingsFlag bits: stretched, tiled, or at its own size centred or at an edge.
  uint32_t backgroundPicturePlace = CentrePictureHorizontally | CentrePictureVertically;
  BackgroundTitle backgroundTitle;

  uint32_t productColour = 0x0097572B;  // #2B5797: the generated pictures' colour
  LookPicture sidePicture;
  LookPicture bannerPicture;
  // 24: pictures keep their colours; 8: every picture gets a palette of 256 colours, for
  // small packages and for 256-colour displays.
  int32_t pictureBits = 24;
};

}  // namespace lading::authoring
