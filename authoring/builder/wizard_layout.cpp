#include "builder/wizard_layout.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "formats/package_format.h"

namespace lading::authoring {
namespace {

using writer::ControlRow;
using writer::PageText;
using writer::Rect;
using writer::SectionText;

constexpr uint32_t kButtonStyle = writer::kChildWindow | writer::kVisibleWindow | writer::kTabStop;
// Formatted text labels: read-only multi-line rich edit controls without a border; the wizard
// disables those without links, so they take no focus.
constexpr uint32_t kLabelStyle =
    writer::kChildWindow | writer::kVisibleWindow | writer::kMultiLine | writer::kReadOnly;

constexpr int32_t kEtchedLineHeight = 2;  // the button bar's line, drawn inside its top rows
constexpr int32_t kTitleTop = 8;           // banner title at (margin, 8), one bold line
constexpr int32_t kTitleHeight = 16;
constexpr int32_t kSubtitleTop = 25;       // subtitle indented 16 more, two lines
constexpr int32_t kSubtitleIndent = 16;
constexpr int32_t kSubtitleHeight = 28;
constexpr int32_t kExteriorTitleTop = 16;
constexpr int32_t kExteriorTitleHeight = 40;  // two lines of a large title
constexpr int32_t kExteriorSubtitleGap = 8;
constexpr int32_t kContentTop = 16;     // below the banner's line
constexpr int32_t kContentBottom = 11;  // above the button bar
constexpr int32_t kParagraphGap = 11;
constexpr int32_t kParagraphShares[kParagraphCount] = {2, 4, 2, 2};
constexpr int32_t kParagraphShareTotal = 10;

}  // namespace

std::vector<ControlRow> ButtonBarRows(const Look& look) {
  int32_t line = look.buttonBarLine ? kEtchedLineHeight : 0;
  int32_t top = line + (look.buttonBarHeight - line - look.buttonHeight) / 2;
  int32_t bottom = top + look.buttonHeight;
  int32_t cancelRight = look.frameWidth - look.buttonMargin;
  int32_t cancelLeft = cancelRight - look.buttonWidth;
  int32_t nextRight = cancelLeft - look.cancelGap;
  int32_t nextLeft = nextRight - look.buttonWidth;
  int32_t backRight = nextLeft - look.buttonGap;
  int32_t backLeft = backRight - look.buttonWidth;
  return {
      {PushButtonControl, kBackButtonId, {backLeft, top, backRight, bottom}, kButtonStyle | writer::kPushButton,
       SectionText(kButtonTextSection, kBackButtonText)},
      {PushButtonControl, kNextButtonId, {nextLeft, top, nextRight, bottom},
       kButtonStyle | writer::kDefaultPushButton, SectionText(kButtonTextSection, kNextButtonText)},
      {PushButtonControl, kCancelButtonId, {cancelLeft, top, cancelRight, bottom}, kButtonStyle | writer::kPushButton,
       SectionText(kButtonTextSection, kCancelButtonText)},
  };
}

std::vector<ControlRow> BannerRows(const Look& look, const LookBitmaps& bitmaps) {
  // With flags BannerBitmapCentred | BannerBitmapRight the picture keeps the same distance
  // from the right edge as from the top; the texts end a button margin before it.
  int32_t pictureMargin = std::max((look.bannerHeight - bitmaps.bannerHeight) / 2, 0);
  int32_t right = bitmaps.banner ? look.frameWidth - bitmaps.bannerWidth - pictureMargin - look.buttonMargin
                                 : look.frameWidth - look.margin;
  right = std::max(right, look.margin + kSubtitleIndent);
  return {
      {FormattedTextControl, kBannerTitleId, {look.margin, kTitleTop, right, kTitleTop + kTitleHeight}, kLabelStyle,
       PageText(0)},
      {FormattedTextControl, kBannerSubtitleId,
       {look.margin + kSubtitleIndent, kSubtitleTop, right, kSubtitleTop + kSubtitleHeight}, kLabelStyle,
       PageText(1)},
  };
}

std::vector<ControlRow> ExteriorTitleRows(const Look& look) {
  int32_t right = look.frameWidth - look.sidePanelWidth - look.margin;
  int32_t titleBottom = kExteriorTitleTop + kExteriorTitleHeight;
  int32_t subtitleTop = titleBottom + kExteriorSubtitleGap;
  return {
      {FormattedTextControl, kBannerTitleId, {look.exteriorIndent, kExteriorTitleTop, right, titleBottom},
       kLabelStyle, PageText(0)},
      {FormattedTextControl, kBannerSubtitleId,
       {look.exteriorIndent, subtitleTop, right, std::max(subtitleTop, look.exteriorBannerHeight - kExteriorSubtitleGap)},
       kLabelStyle, PageText(1)},
  };
}

std::vector<ControlRow> ParagraphRows(const Rect& content) {
  // The second paragraph gets twice the room of the others: it holds the longest texts of the
  // built-in pages (the confirmation's four lines with the folder, the folder page's hint).
  int32_t room = content.Height() - (kParagraphCount - 1) * kParagraphGap;
  std::vector<ControlRow> rows;
  int32_t top = content.top;
  for (uint16_t i = 0; i < kParagraphCount; ++i) {
    int32_t height = room * kParagraphShares[i] / kParagraphShareTotal;
    rows.push_back({FormattedTextControl, static_cast<uint16_t>(kFirstParagraphId + i),
                    {content.left, top, content.right, top + height}, kLabelStyle,
                    PageText(kFirstParagraphText + i)});
    top += height + kParagraphGap;
  }
  return rows;
}

std::vector<ControlRow> PageBodyRows(uint8_t, const Rect& content) { return ParagraphRows(content); }

std::string ExteriorTitle(const Look& look, const std::string& title, bool titlesInCaption) {
  if (look.exteriorTitleSize == 0 || titlesInCaption || title.empty() || title[0] == '<') return title;
  return "<fontsize=" + std::to_string(look.exteriorTitleSize) + "><b>" + title + "</b></font>";
}

bool IsExteriorPage(uint8_t pageId) { return pageId == WelcomePage || pageId == FinishPage; }

writer::PageLayout PageLayoutFor(const Look& look, uint8_t pageId, const LookBitmaps& bitmaps) {
  writer::PageLayout page;
  page.editColour = look.editColour;
  int32_t pageHeight = look.frameHeight - look.buttonBarHeight;  // beside the button bar
  if (IsExteriorPage(pageId)) {
    page.backgroundColour = look.exteriorColour;
    page.textColour = look.exteriorTextColour;
    page.sidePanelWidth = look.sidePanelWidth;
    page.sidePanelColour = look.sidePanelColour;
    page.sideBitmap = look.sidePanelWidth > 0 ? bitmaps.side : 0;
    page.bannerHeight = look.exteriorBannerHeight;
    page.bannerColour = look.exteriorColour;
    page.bannerTextColour = look.exteriorTextColour;
    page.bannerControls = writer::EncodeRows(ExteriorTitleRows(look));
    int32_t width = look.frameWidth - look.sidePanelWidth;
    Rect content{look.exteriorIndent, 0, width - look.margin,
                 pageHeight - look.exteriorBannerHeight - kContentBottom};
    page.pageControls = writer::EncodeRows(PageBodyRows(pageId, content));
  } else {
    page.flags = look.bannerLine ? BannerLine : 0;
    page.backgroundColour = look.pageColour;
    page.textColour = look.pageTextColour;
    page.bannerHeight = look.bannerHeight;
    page.bannerColour = look.bannerColour;
    page.bannerTextColour = look.bannerTextColour;
    page.bannerBitmap = bitmaps.banner;
    if (bitmaps.banner) page.flags |= BannerBitmapCentred | BannerBitmapRight;
    page.bannerControls = writer::EncodeRows(BannerRows(look, bitmaps));
    Rect content{look.margin, kContentTop, look.frameWidth - look.margin,
                 pageHeight - look.bannerHeight - kContentBottom};
    page.pageControls = writer::EncodeRows(PageBodyRows(pageId, content));
  }
  return page;
}

std::array<uint8_t, 60> LogFont(const std::string& face, int32_t points) {
  std::array<uint8_t, 60> font{};
  if (face.size() > 31) throw std::invalid_argument("a font name has at most 31 characters");
  int32_t height = -((points * 96 + 36) / 72);  // character height in pixels, rounded
  int32_t weight = 400;                          // FW_NORMAL
  std::memcpy(&font[0], &height, 4);
  std::memcpy(&font[16], &weight, 4);
  font[23] = 1;     // DEFAULT_CHARSET: the face in the user's own character set
  font[27] = 0x22;  // VARIABLE_PITCH | FF_SWISS: a sans-serif wherever the face is missing
  std::memcpy(&font[28], face.data(), face.size());
  return font;
}

void ApplyLook(const Look& look, const LookBitmaps& bitmaps, writer::SetupSettings* s) {
  if (look.fullScreen) s->flags |= FullScreenMode | (look.fullScreenCaption ? BackgroundCaption : 0);
  s->colour1 = look.backgroundColour;
  s->colour2 = look.backgroundGradientColour;
  if (look.backgroundColour != look.backgroundGradientColour) s->flags |= GradientBackground;
  s->frameWidth = look.frameWidth;
  s->frameHeight = look.frameHeight;
  s->frameFlags = static_cast<uint8_t>((look.buttonBarLine ? ButtonBarSeparator : 0) |
                                       (look.keepControlStyles ? KeepControlStyles : 0));
  s->wizardFont = LogFont(look.fontName, look.fontSize);
  s->buttonBarColour = look.buttonBarColour;
  s->buttonBarHeight = look.buttonBarHeight;
  s->buttonBarControls = writer::EncodeRows(ButtonBarRows(look));
  for (uint8_t id : {WelcomePage, InformationPage, LicencePage, FolderPage, ConfirmationPage, ProgressPage,
                     FinishPage, LanguagePage})
    s->pages[id] = PageLayoutFor(look, id, bitmaps);
}

}  // namespace lading::authoring
