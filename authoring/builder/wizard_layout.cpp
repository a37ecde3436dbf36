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
using writer::NoText;
using writer::SectionText;
using writer::TextRef;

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

namespace {

constexpr uint32_t kControlStyle = writer::kChildWindow | writer::kVisibleWindow;
// Texts a reader scrolls and selects: the licence, the information.
constexpr uint32_t kTextBoxStyle = kLabelStyle | writer::kVerticalScroll | writer::kTabStop;
constexpr int32_t kLineHeight = 16;      // one line of the 8-point dialog font, with leading
constexpr int32_t kTwoLines = 28;
constexpr int32_t kChoiceHeight = 17;    // a radio button or check box
constexpr int32_t kChoicePitch = 20;
constexpr int32_t kEditHeight = 21;
constexpr int32_t kGroupGap = 11;        // between groups of controls
constexpr int32_t kLanguagesPerColumn = 8;

ControlRow Paragraph(uint16_t index, Rect at) {
  return {FormattedTextControl, static_cast<uint16_t>(kFirstParagraphId + index), at, kLabelStyle,
          PageText(kFirstParagraphText + index)};
}

ControlRow TextBox(uint16_t index, Rect at) {
  ControlRow row = Paragraph(index, at);
  row.style = kTextBoxStyle;
  row.exStyle = writer::kSunkenEdge;
  row.options = kInteractiveTextOption;
  return row;
}

ControlRow Plain(uint16_t id, Rect at, uint32_t style = 0, TextRef text = NoText()) {
  return {StaticTextControl, id, at, kControlStyle | writer::kNoPrefix | style, text};
}

// The information text fills the page in a box the reader scrolls.
std::vector<ControlRow> InformationRows(const Rect& c) { return {TextBox(0, c)}; }

// A line above the licence, the licence in a box about 140 high, the two choices below it.
std::vector<ControlRow> LicenceRows(const Rect& c) {
  int32_t choices = c.bottom - 2 * kChoicePitch;
  uint32_t radio = kControlStyle | writer::kTabStop | writer::kRadioButton;
  return {
      Paragraph(0, {c.left, c.top, c.right, c.top + kTwoLines}),
      TextBox(1, {c.left, c.top + kTwoLines + 6, c.right, choices - 6}),
      {RadioButtonControl, kAcceptLicenceId, {c.left, choices, c.right, choices + kChoiceHeight},
       radio | writer::kGroupStart, PageText(4)},
      {RadioButtonControl, kDeclineLicenceId,
       {c.left, choices + kChoicePitch, c.right, choices + kChoicePitch + kChoiceHeight}, radio, PageText(5)},
  };
}

// Two lines of text, the folder with its browse button, room for two more paragraphs, and the
// space figures at the bottom with their values right of their labels.
std::vector<ControlRow> FolderRows(const Rect& c, const Look& look) {
  int32_t editTop = c.top + 2 * (kTwoLines + 6) + 4;
  int32_t browseLeft = c.right - look.buttonWidth;
  int32_t below = editTop + look.buttonHeight + kGroupGap;
  int32_t spaceTop = c.bottom - 2 * kLineHeight - 4;
  int32_t valueLeft = c.left + 120;
  int32_t paragraphHeight = (spaceTop - kGroupGap - below) / 2;
  return {
      Paragraph(0, {c.left, c.top, c.right, c.top + kTwoLines}),
      Paragraph(1, {c.left, c.top + kTwoLines + 6, c.right, c.top + 2 * kTwoLines + 6}),
      {EditControl, kFolderEditId, {c.left, editTop + 1, browseLeft - 8, editTop + 1 + kEditHeight},
       kControlStyle | writer::kTabStop | writer::kAutoScroll, NoText(), writer::kSunkenEdge},
      {PushButtonControl, kBrowseButtonId, {browseLeft, editTop, c.right, editTop + look.buttonHeight},
       kControlStyle | writer::kTabStop | writer::kPushButton, NoText()},
      Paragraph(2, {c.left, below, c.right, below + paragraphHeight}),
      Paragraph(3, {c.left, below + paragraphHeight, c.right, below + 2 * paragraphHeight}),
      Plain(kSpaceNeededLabelId, {c.left, spaceTop, valueLeft, spaceTop + kLineHeight}, 0,
            SectionText(FolderPage, 6)),
      Plain(kSpaceNeededId, {valueLeft, spaceTop, c.right, spaceTop + kLineHeight}),
      Plain(kSpaceAvailableLabelId, {c.left, spaceTop + kLineHeight + 4, valueLeft, c.bottom}, 0,
            SectionText(FolderPage, 7)),
      Plain(kSpaceAvailableId, {valueLeft, spaceTop + kLineHeight + 4, c.right, c.bottom}),
  };
}

// What is being done, the file being written after its label, and a bar 15 high with the
// percentage beside it.
std::vector<ControlRow> ProgressRows(const Rect& c) {
  constexpr int32_t kLabelWidth = 70, kPercentWidth = 40, kBarHeight = 15;
  int32_t fileTop = c.top + kTwoLines + kGroupGap;
  int32_t barTop = fileTop + kLineHeight + 6;
  return {
      Paragraph(1, {c.left, c.top, c.right, c.top + kTwoLines}),
      Paragraph(0, {c.left, fileTop, c.left + kLabelWidth, fileTop + kLineHeight}),
      Plain(kCurrentFileId, {c.left + kLabelWidth, fileTop, c.right, fileTop + kLineHeight}, writer::kOneLineText),
      {ProgressBarControl, kProgressBarId, {c.left, barTop, c.right - kPercentWidth - 8, barTop + kBarHeight},
       kControlStyle, NoText()},
      Plain(kPercentageId, {c.right - kPercentWidth, barTop, c.right, barTop + kBarHeight + 1}, writer::kRightText),
  };
}

// The finish page's paragraphs, the run-now button and the run-after-setup check box (both
// hidden until the page offers them), and the last paragraph, which the page empties, at the
// bottom where it covers nothing.
std::vector<ControlRow> FinishRows(const Rect& c, const Look& look) {
  int32_t buttonTop = c.top + 3 * (kTwoLines + 8) + 12;
  int32_t boxTop = buttonTop + look.buttonHeight + kGroupGap;
  return {
      Paragraph(0, {c.left, c.top, c.right, c.top + kTwoLines + 8}),
      Paragraph(1, {c.left, c.top + kTwoLines + 12, c.right, c.top + 2 * kTwoLines + 16}),
      Paragraph(2, {c.left, c.top + 2 * kTwoLines + 20, c.right, c.top + 3 * kTwoLines + 24}),
      {PushButtonControl, kRunNowButtonId, {c.left, buttonTop, c.left + 2 * look.buttonWidth, buttonTop + look.buttonHeight},
       writer::kChildWindow | writer::kTabStop | writer::kPushButton, SectionText(FinishPage, 6)},
      {CheckBoxControl, kRunAfterSetupId, {c.left, boxTop, c.right, boxTop + kChoiceHeight},
       writer::kChildWindow | writer::kTabStop | writer::kCheckBox, SectionText(FinishPage, 7)},
      Paragraph(3, {c.left, c.bottom - kLineHeight, c.right, c.bottom}),
  };
}

// A line of text, then one radio button per language in its own name: one column, two when
// there are more than eight.
std::vector<ControlRow> LanguageRows(const Rect& c, size_t languages) {
  std::vector<ControlRow> rows = {Paragraph(0, {c.left, c.top, c.right, c.top + kTwoLines})};
  size_t count = std::min<size_t>(std::max<size_t>(languages, 1), kMaxLanguageChoices);
  int32_t columnWidth = count > kLanguagesPerColumn ? c.Width() / 2 : c.Width();
  for (size_t i = 0; i < count; ++i) {
    int32_t left = c.left + static_cast<int32_t>(i / kLanguagesPerColumn) * columnWidth;
    int32_t top = c.top + kTwoLines + kGroupGap + static_cast<int32_t>(i % kLanguagesPerColumn) * kChoicePitch;
    uint32_t style = kControlStyle | writer::kTabStop | writer::kRadioButton | (i == 0 ? writer::kGroupStart : 0);
    rows.push_back({RadioButtonControl, static_cast<uint16_t>(kFirstLanguageChoiceId + i),
                    {left, top, left + columnWidth - 8, top + kChoiceHeight}, style, NoText()});
  }
  return rows;
}

}  // namespace

std::vector<ControlRow> PageBodyRows(uint8_t pageId, const Rect& content, const Look& look, size_t languages) {
  switch (pageId) {
    case InformationPage: return InformationRows(content);
    case LicencePage: return LicenceRows(content);
    case FolderPage: return FolderRows(content, look);
    case ProgressPage: return ProgressRows(content);
    case FinishPage: return FinishRows(content, look);
    case LanguagePage: return LanguageRows(content, languages);
    default: return ParagraphRows(content);
  }
}

std::string ExteriorTitle(const Look& look, const std::string& title, bool titlesInCaption) {
  if (look.exteriorTitleSize == 0 || titlesInCaption || title.empty() || title[0] == '<') return title;
  return "<fontsize=" + std::to_string(look.exteriorTitleSize) + "><b>" + title + "</b></font>";
}

bool IsExteriorPage(uint8_t pageId) { return pageId == WelcomePage || pageId == FinishPage; }

writer::PageLayout PageLayoutFor(const Look& look, uint8_t pageId, const LookBitmaps& bitmaps, size_t languages) {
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
    page.pageControls = writer::EncodeRows(PageBodyRows(pageId, content, look, languages));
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
    page.pageControls = writer::EncodeRows(PageBodyRows(pageId, content, look, languages));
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

void ApplyLook(const Look& look, const LookBitmaps& bitmaps, writer::SetupSettings* s, size_t languages) {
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
    s->pages[id] = PageLayoutFor(look, id, bitmaps, languages);
}

}  // namespace lading::authoring
