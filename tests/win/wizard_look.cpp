/*
 * Builds the look and texts that the wizard tests write into their setup programs. WizardLook sets
 * up a 500 x 360 frame with a Tahoma font and a 46-pixel button bar holding Back (1045), Next (1)
 * and Cancel (2). Pages 1–5 and 10 get a layout with a banner, and pages 0 and 6 get one with a
 * side panel. Control builds each control entry. WizardTexts gives every page a title, subtitle
 * and two paragraphs, with messages in section 7 and button captions in section 8.
 */
#include "wizard_look.h"

#include <windows.h>

#include <cstring>

#include "e2e_package.h"
#include "formats/package_format.h"

namespace lading_test {

lading::writer::ControlLayout Control(uint16_t kind, uint16_t id, uint32_t style, int left,
                                      int top, int right, int bottom) {
  lading::writer::ControlLayout c;
  c.kind = kind;
  c.id = id;
  // WS_CHILD and WS_VISIBLE are added to any style given, so callers pass only the control's own
  // bits.
  c.style = style | WS_CHILD | WS_VISIBLE;
  c.left = left, c.top = top, c.right = right, c.bottom = bottom;
  return c;
}

lading::writer::SetupSettings WizardLook() {
  lading::writer::SetupSettings s;
  s.frameWidth = 500;
  s.frameHeight = 360;
  s.frameFlags = lading::ButtonBarSeparator;
  LOGFONTA font = {};
  font.lfHeight = -11;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  strcpy(font.lfFaceName, "Tahoma");
  // The font travels as raw LOGFONTA bytes copied into wizardFont.
  memcpy(s.wizardFont.data(), &font, sizeof font);
  s.buttonBarHeight = 46;
  // The x ranges stay inside the 500-pixel frame: Back and Next meet at 322, and Cancel ends at
  // 489.
  s.buttonBarControls = {
      Control(3, 1045, WS_TABSTOP | BS_PUSHBUTTON, 247, 12, 322, 35),
      Control(3, 1, WS_TABSTOP | BS_DEFPUSHBUTTON, 322, 12, 397, 35),
      Control(3, 2, WS_TABSTOP | BS_PUSHBUTTON, 414, 12, 489, 35),
  };
  lading::writer::PageLayout plain;
  plain.flags = 0x100;  // a line below the banner
  plain.bannerHeight = 58;
  plain.bannerColour = 0x00FFFFFF;
  plain.bannerControls = {Control(1, 1046, SS_LEFT, 16, 10, 480, 26),
                          Control(1, 1047, SS_LEFT, 28, 28, 480, 52)};
  plain.pageControls = {Control(1, 1000, SS_LEFT, 16, 12, 470, 60),
                        Control(1, 1001, SS_LEFT, 16, 70, 470, 120),
                        Control(7, 1002, SS_LEFT, 16, 130, 470, 150)};  // kind 7: skipped
  // side starts as a copy of plain, so the banner fields must be cleared. With its 164-pixel
  // panel, the tests expect a page 500 - 164 = 336 wide.
  lading::writer::PageLayout side = plain;
  side.flags = 0x10;
  side.bannerHeight = 0;
  side.bannerControls.clear();
  side.sidePanelWidth = 164;
  side.sidePanelColour = 0x00804000;
  side.pageControls = {Control(1, 1000, SS_LEFT, 16, 16, 320, 60),
                       Control(1, 1001, SS_LEFT, 16, 70, 320, 200)};
  for (int page : {1, 2, 3, 4, 5, 10}) s.pages[page] = plain;
  // Page 4's second paragraph is formatted text that fills the rest of the page.
  s.pages[4]->pageControls[1] = Control(15, 1001, ES_MULTILINE | ES_READONLY, 16, 70, 0xFFFF, 0);
  s.pages[0] = side;
  s.pages[6] = side;
  return s;
}

std::vector<std::pair<int, std::vector<std::string>>> WizardTexts() {
  std::vector<std::pair<int, std::vector<std::string>>> sections;
  for (int page : {0, 1, 2, 3, 4, 5, 6, 10}) {
    std::string n = std::to_string(page);
    std::vector<std::string> texts = {"Page " + n, "Subtitle " + n, "<b>First</b> paragraph " + n,
                                      "Second paragraph " + n};
    // Page 6 grows to nine texts so that index 8 holds the restart question; indices 4 to 7 stay
    // empty.
    if (page == 6) texts.resize(9), texts[8] = "Restart Windows now to complete the setup?";
    sections.push_back({page, texts});
  }
  // Indices 0, 14 and 15 of the install messages become the caption, the cancel question and the
  // cancel notice that the frame tests expect.
  std::vector<std::string> messages = InstallMessages();
  messages[0] = "Wizard Test Setup";
  messages[14] = "Do you want to cancel the setup?";
  messages[15] = "The setup was cancelled.";
  sections.push_back({7, messages});
  sections.push_back({8, {"< Back", "Next >", "Cancel", "Install", "Finish", "Cancel", "Restart"}});
  return sections;
}

}  // namespace lading_test
