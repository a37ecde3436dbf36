// The wizard's look that lading writes: the default follows the classic wizard (frame,
// buttons, banner, side panel, pictures), [look] overrides land in the records, bad values
// are errors naming file, line and key, and the engine's own loader accepts what is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "builder/build_package.h"
#include "stand_in_build_inputs.h"
#include "builder/page_pictures.h"
#include "builder/wizard_layout.h"
#include "cli/commands.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "package_test_support.h"
#include "project/project_file.h"
#include "reader/wizard_layout_reader.h"
#include "messages/text_table.h"
#include "writer/control_rows.h"

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::authoring::BuildError;
using lading::authoring::BuildInputs;
using lading::writer::ControlRow;
using lading::authoring::Project;
using lading::authoring::ProjectError;
using lading::authoring::ProjectResult;
using lading::reader::ControlInfo;
using lading::reader::PageLayoutInfo;
using lading::reader::WizardLayout;

const char kHead[] = "[product]\nname = \"Look\"\n[[files]]\nsource = \"files/a.txt\"\n";  // 4 lines

// The fixture builds on PackageTest's folder_ and setupPath_. Its helpers turn a TOML text into a
// project, a built setup and the layouts the loader holds.
class WizardLookTest : public PackageTest {
 protected:
  std::string ProjectPath() const { return folder_ + "/lading.toml"; }
  // Writes files/a.txt before every read, so the [[files]] source named in kHead exists. Returns
  // the variant as is, so callers can inspect a ProjectError instead of failing.
  ProjectResult ReadResult(const std::string& toml) {
    fs::create_directories(folder_ + "/files");
    std::ofstream(folder_ + "/files/a.txt") << "alpha";
    return lading::authoring::ReadProjectText(toml, ProjectPath());
  }
  // A rejected text is recorded as a non-fatal failure with its description. std::get then throws
  // std::bad_variant_access, which ends the test at that point.
  Project Read(const std::string& toml) {
    ProjectResult r = ReadResult(toml);
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->Describe();
    return std::get<Project>(r);
  }
  BuildInputs Inputs() { return lading_test::StandInBuildInputs(); }
  // Builds the project, loads it with the engine's loader and reads the layouts back from
  // the settings that the loader holds.
  WizardLayout BuildAndLoad(const std::string& toml) {
    // setup.setup holds the whole built file. LoadBytes hands it to the engine's loader, and a
    // refusal prints the last message the engine showed.
    lading::writer::SetupFile setup = lading::authoring::BuildSetup(Read(toml), Inputs(), nullptr);
    EXPECT_TRUE(LoadBytes(setup.setup)) << lading::LastShownMessage();
    // When the loader refused the bytes, settings stays null. An empty layout is returned instead
    // of reading through the pointer, and the EXPECT above has already failed.
    if (!lading::gState.settings) return {};
    // Copies exactly settingsSize bytes of the loader's settings, so ReadWizardLayout parses the
    // record the engine itself will use.
    return lading::reader::ReadWizardLayout(
        Bytes(lading::gState.settings, lading::gState.settings + lading::gState.settingsSize));
  }
};

// Linear search by page id that returns the first match, or nullptr when the page has no layout.
// Callers ASSERT on the result before using it.
const PageLayoutInfo* Page(const WizardLayout& w, int id) {
  for (const PageLayoutInfo& p : w.pages)
    if (p.pageId == id) return &p;
  return nullptr;
}

// Searches one list only. Ids such as 1000 to 1003 repeat on every page, so the caller must pick
// the page and panel first.
const ControlInfo* Control(const std::vector<ControlInfo>& list, uint16_t id) {
  for (const ControlInfo& c : list)
    if (c.id == id) return &c;
  return nullptr;
}

// One bitmap of the page bitmaps that the loader holds: (width, height, bits, pixels).
struct Dib {
  // Signed, as the bitmap header stores them.
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  const uint8_t* pixels = nullptr;  // bottom-up rows
  // Blue, green, red of the pixel at (x, y), y counted from the top.
  std::array<int, 3> At(int32_t x, int32_t y) const {
    // At assumes 3 bytes per pixel and pads each row to a multiple of 4 bytes. Width 164 gives
    // 492, already aligned; width 55 gives 165, rounded up to 168.
    uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    // Rows are stored bottom-up, so row y from the top is memory row height - 1 - y. With height
    // 314, y = 0 reads memory row 313.
    const uint8_t* p = pixels + (height - 1 - y) * stride + 3 * x;
    // Pixels are stored blue first, so index 2 of the result is red.
    return {p[0], p[1], p[2]};
  }
};

// The page bitmap record starts with a u32 count, followed by one u32 offset per bitmap for
// numbers 1 to count. Each offset is measured from the record's start and points at a bitmap
// header carrying its size at 0, width at 4, height at 8 and bit count at 14.
Dib LoadedBitmap(uint32_t number) {
  Dib d;
  const uint8_t* record = lading::gState.pageBitmaps;
  // Number 0 is what a page holds when it has no picture. Zero, a number past the count, or no
  // record at all gives an all-zero Dib, so size checks fail instead of reading past the record.
  if (!record || number == 0 || number > lading::ReadU32(record)) return d;
  // The count occupies bytes 0 to 3, so the offset for number n sits at byte 4n; bitmap 2's offset
  // is read from bytes 8 to 11.
  const uint8_t* dib = record + lading::ReadU32(record + 4 * number);
  d.width = static_cast<int32_t>(lading::ReadU32(dib + 4));
  d.height = static_cast<int32_t>(lading::ReadU32(dib + 8));
  d.bits = lading::ReadU16(dib + 14);
  // The pixels start right after the header, at the header's own size. This holds only when no
  // colour table follows, as with the 24-bit pictures read here.
  d.pixels = dib + lading::ReadU32(dib);
  return d;
}

// Where each control of the default look lies, in the coordinates of its panel.
TEST_F(WizardLookTest, DefaultLookIsTheClassicWizard) {
  WizardLayout w = BuildAndLoad(std::string(kHead) +
                                "[wizard]\npages = [\"welcome\", \"licence\", \"folder\", \"confirm\", \"progress\", "
                                "\"finish\"]\n");
  // Neither full-screen nor caption bit set means the wizard runs as an ordinary window.
  EXPECT_EQ(w.flags & (lading::FullScreenMode | lading::BackgroundCaption), 0u) << "window mode";
  EXPECT_EQ(w.frameWidth, 497);
  EXPECT_EQ(w.frameHeight, 360);
  EXPECT_EQ(w.buttonBarHeight, 46);
  EXPECT_EQ(w.buttonBarColour, lading::kSystemColour);
  EXPECT_EQ(w.frameFlags, lading::ButtonBarSeparator);
  EXPECT_EQ(w.fontFace, "Tahoma");
  // A negative height is the character height in pixels, as LOGFONT reads it: 8 x 96 / 72 = 10.67,
  // rounded to 11.
  EXPECT_EQ(w.fontHeight, -11);  // 8 points at 96 dpi

  // Selects which list of a page a row is checked against: its banner controls or its page
  // controls. Bar rows use the shared button bar.
  enum Panel { Bar, Banner, Body };
  struct Expected {
    int page;  // -1: the button bar
    Panel panel;
    uint16_t id;
    uint16_t kind;
    // right and bottom are far edges, so width is right - left: Back gives 309 - 234 = 75.
    int32_t left, top, right, bottom;
  };
  // Tracing the bar: Cancel's right is 497 - 11 = 486 and its left 486 - 75 = 411. Next ends 16
  // before that at 395, and Back ends 11 before Next at 309. The top is 2 + (44 - 23) / 2 = 12
  // after rounding down. The banner title's right is 497 - 1 - 55 - 11 = 430.
  const Expected table[] = {
      // Buttons 75 x 23, 11 from the right edge, Back and Next 11 apart, Cancel 16 after Next,
      // centred in the 44 rows below the bar's 2-row line.
      {-1, Bar, lading::kBackButtonId, lading::PushButtonControl, 234, 12, 309, 35},
      {-1, Bar, lading::kNextButtonId, lading::PushButtonControl, 320, 12, 395, 35},
      {-1, Bar, lading::kCancelButtonId, lading::PushButtonControl, 411, 12, 486, 35},
      // Inner page: banner 57 high; title at (21, 8), subtitle at (37, 25), both ending 11
      // before the 55-pixel picture that sits 1 pixel from the right edge.
      {3, Banner, lading::kBannerTitleId, lading::FormattedTextControl, 21, 8, 430, 24},
      {3, Banner, lading::kBannerSubtitleId, lading::FormattedTextControl, 37, 25, 430, 53},
      // Its paragraphs 21 from both edges, 16 below the banner, 11 apart, 11 above the bar;
      // the second twice as high as the others.
      {4, Body, 1000, lading::FormattedTextControl, 21, 16, 476, 55},
      {4, Body, 1001, lading::FormattedTextControl, 21, 66, 476, 144},
      {4, Body, 1002, lading::FormattedTextControl, 21, 155, 476, 194},
      {4, Body, 1003, lading::FormattedTextControl, 21, 205, 476, 244},
      // Folder: two lines, the folder with a button of the bar's size beside it, two more
      // paragraphs, and the space figures on the last two lines.
      {3, Body, 1000, lading::FormattedTextControl, 21, 16, 476, 44},
      {3, Body, 1001, lading::FormattedTextControl, 21, 50, 476, 78},
      {3, Body, lading::kFolderEditId, lading::EditControl, 21, 89, 393, 110},
      {3, Body, lading::kBrowseButtonId, lading::PushButtonControl, 401, 88, 476, 111},
      {3, Body, 1002, lading::FormattedTextControl, 21, 122, 476, 160},
      {3, Body, 1003, lading::FormattedTextControl, 21, 160, 476, 198},
      {3, Body, lading::kSpaceNeededLabelId, lading::StaticTextControl, 21, 210, 141, 226},
      {3, Body, lading::kSpaceNeededId, lading::StaticTextControl, 141, 210, 476, 226},
      {3, Body, lading::kSpaceAvailableLabelId, lading::StaticTextControl, 21, 230, 141, 246},
      {3, Body, lading::kSpaceAvailableId, lading::StaticTextControl, 141, 230, 476, 246},
      // Licence: a line, the licence box about 140 high, the two choices below it.
      {2, Body, 1000, lading::FormattedTextControl, 21, 16, 476, 44},
      {2, Body, 1001, lading::FormattedTextControl, 21, 50, 476, 200},
      {2, Body, lading::kAcceptLicenceId, lading::RadioButtonControl, 21, 206, 476, 223},
      {2, Body, lading::kDeclineLicenceId, lading::RadioButtonControl, 21, 226, 476, 243},
      // Progress: the paragraph, the file after its label, a bar 15 high with the percentage.
      {5, Body, 1001, lading::FormattedTextControl, 21, 16, 476, 44},
      {5, Body, 1000, lading::FormattedTextControl, 21, 55, 91, 71},
      {5, Body, lading::kCurrentFileId, lading::StaticTextControl, 91, 55, 476, 71},
      {5, Body, lading::kProgressBarId, lading::ProgressBarControl, 21, 77, 428, 92},
      {5, Body, lading::kPercentageId, lading::StaticTextControl, 436, 77, 476, 93},
      // Finish: three paragraphs, the run-now button and the check box, the last paragraph
      // at the bottom.
      {6, Body, 1002, lading::FormattedTextControl, 12, 76, 312, 108},
      {6, Body, lading::kRunNowButtonId, lading::PushButtonControl, 12, 120, 162, 143},
      {6, Body, lading::kRunAfterSetupId, lading::CheckBoxControl, 12, 154, 312, 171},
      {6, Body, 1003, lading::FormattedTextControl, 12, 191, 312, 207},
      // Welcome page: title at (176, 16) of the frame = (12, 16) right of the 164-pixel side
      // panel; text ends 21 before the right edge.
      {0, Banner, lading::kBannerTitleId, lading::FormattedTextControl, 12, 16, 312, 56},
      {0, Banner, lading::kBannerSubtitleId, lading::FormattedTextControl, 12, 64, 312, 88},
      {0, Body, 1000, lading::FormattedTextControl, 12, 0, 312, 34},
      {0, Body, 1001, lading::FormattedTextControl, 12, 45, 312, 114},
      {0, Body, 1003, lading::FormattedTextControl, 12, 170, 312, 204},
      {6, Banner, lading::kBannerTitleId, lading::FormattedTextControl, 12, 16, 312, 56},
  };
  // The trace names page and id together, since the same id appears on several pages.
  for (const Expected& e : table) {
    SCOPED_TRACE("page " + std::to_string(e.page) + " control " + std::to_string(e.id));
    // Rows with page -1 stay on the button bar; any other page switches to that page's banner or
    // body list.
    const std::vector<ControlInfo>* list = &w.buttonBar;
    if (e.page >= 0) {
      const PageLayoutInfo* page = Page(w, e.page);
      ASSERT_NE(page, nullptr);
      list = e.panel == Banner ? &page->bannerControls : &page->pageControls;
    }
    const ControlInfo* c = Control(*list, e.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    // All four edges are compared at once, so a failure prints the whole rectangle.
    EXPECT_EQ((std::array<int32_t, 4>{c->left, c->top, c->right, c->bottom}),
              (std::array<int32_t, 4>{e.left, e.top, e.right, e.bottom}));
  }
  const ControlInfo* next = Control(w.buttonBar, lading::kNextButtonId);
  // The low four bits are the Windows button type; 1 there is the default push button that Enter
  // presses.
  EXPECT_EQ(next->style & 0xF, 1u) << "Next is the default button";
  const PageLayoutInfo* finish = Page(w, 6);
  for (uint16_t id : {lading::kRunNowButtonId, lading::kRunAfterSetupId})
    EXPECT_EQ(Control(finish->pageControls, id)->style & 0x10000000, 0u) << id << ": hidden until offered";
  const PageLayoutInfo* licence = Page(w, 2);
  EXPECT_EQ(Control(licence->pageControls, 1001)->options, lading::kInteractiveTextOption)
      << "the licence box scrolls and selects";
  // 0x40000000 is WS_CHILD: every bar button must be a child of the frame.
  for (const ControlInfo& c : w.buttonBar) EXPECT_NE(c.style & 0x40000000, 0u) << "a child window";

  // Inner pages: banner, line under it, picture at the right; exterior pages: side picture.
  for (int id : {2, 3, 4, 5}) {
    const PageLayoutInfo* p = Page(w, id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->bannerHeight, 57);
    EXPECT_EQ(p->sidePanelWidth, 0);
    EXPECT_EQ(p->bannerColour, 0x00FFFFFFu);
    EXPECT_EQ(p->backgroundColour, lading::kSystemColour);
    EXPECT_EQ(p->flags, lading::BannerLine | lading::BannerBitmapCentred | lading::BannerBitmapRight);
    EXPECT_EQ(p->bannerBitmap, 2u);
  }
  // The welcome and finish pages use the side panel instead of a banner picture, and draw no
  // banner line.
  for (int id : {0, 6}) {
    const PageLayoutInfo* p = Page(w, id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->sidePanelWidth, 164);
    EXPECT_EQ(p->sideBitmap, 1u);
    EXPECT_EQ(p->bannerBitmap, 0u);
    EXPECT_EQ(p->flags & lading::BannerLine, 0u);
  }
  // The side picture is as wide as the side panel and 360 - 46 = 314 high, the frame less the bar.
  // The 55-pixel square banner picture fits the 57-high banner.
  Dib side = LoadedBitmap(1), banner = LoadedBitmap(2);
  EXPECT_EQ((std::array<int32_t, 3>{side.width, side.height, side.bits}), (std::array<int32_t, 3>{164, 314, 24}));
  EXPECT_EQ((std::array<int32_t, 3>{banner.width, banner.height, banner.bits}),
            (std::array<int32_t, 3>{55, 55, 24}));
}

// Every page the engine may show has a layout with its paragraphs and its own controls, all
// inside the page, for every sequence and look; the engine's loader checks each record's
// offsets and accepts them all.
TEST_F(WizardLookTest, EnginesLoaderAcceptsEveryLook) {
  // The variants are: no extra tables, the longest page sequence, a single page, no pictures, no
  // side panel or banner, and a larger frame and font. Each one must load and lay out every page
  // below.
  const char* variants[] = {
      "",
      "[wizard]\npages = [\"language\", \"welcome\", \"information\", \"licence\", \"folder\", \"confirm\", "
      "\"progress\", \"finish\"]\n",
      "[wizard]\nsingle_page = { page = \"finish\" }\n",
      "[look]\nside_picture = \"none\"\nbanner_picture = \"none\"\n",
      "[look]\nside_panel_width = 0\nbanner_height = 0\n",
      "[look]\nframe_width = 800\nframe_height = 600\nfont = \"Segoe UI\"\nfont_size = 9\n",
  };
  for (const char* variant : variants) {
    SCOPED_TRACE(variant);
    WizardLayout w = BuildAndLoad(std::string(kHead) + variant);
    // The required controls for each page id. These are checked whatever sequence the variant
    // lists, so pages the wizard skips must still be laid out.
    const std::pair<uint8_t, std::vector<uint16_t>> pages[] = {
        {0, {1000, 1001, 1002, 1003}},
        {1, {1000}},
        {2, {1000, 1001, 1002, 1003}},
        {3, {1000, 1001, 1002, 1003, 1004, 1005, 1016, 1017, 1018, 1019}},
        {4, {1000, 1001, 1002, 1003}},
        {5, {1000, 1001, 1008, 1009, 1010}},
        {6, {1000, 1001, 1002, 1003, 1014, 1015}},
        {10, {1000, 1021}},
    };
    for (const auto& [id, controls] : pages) {
      // pageLayouts is indexed by page id; a null entry means the loader holds no layout for that
      // page.
      ASSERT_NE(lading::gState.pageLayouts[id], nullptr) << int(id);
      const PageLayoutInfo* p = Page(w, id);
      ASSERT_NE(p, nullptr);
      for (uint16_t control : controls) EXPECT_NE(Control(p->pageControls, control), nullptr) << control;
      for (const ControlInfo& control : p->pageControls) {
        const ControlInfo* c = &control;
        SCOPED_TRACE("page " + std::to_string(id) + " control " + std::to_string(c->id));
        // Every control must be at least one pixel wide and 13 high.
        EXPECT_GT(c->right - c->left, 0);
        EXPECT_GE(c->bottom - c->top, 13) << "room for a line of text";
        // Inside the page dialog: frame less side panel, banner and button bar.
        EXPECT_LE(c->right, w.frameWidth - p->sidePanelWidth);
        // With the default look an inner page body has 360 - 46 - 57 = 257 rows.
        EXPECT_LE(c->bottom, w.frameHeight - w.buttonBarHeight - p->bannerHeight);
      }
    }
    for (const ControlInfo& c : w.buttonBar) EXPECT_LE(c.right, w.frameWidth);
    // Releases what the loader took, so the next variant's LoadBytes fills gState afresh.
    lading::FreePackage();
  }
}

// One radio button per language in its own name: one column up to eight, two beyond, and no
// more than the sixteen languages a package holds.
TEST(LanguageChoices, OneColumnUpToEightTwoBeyondAndAtMostSixteen) {
  // This is the default inner body: 21 from both edges of 497, 16 below the banner, and 11 above
  // the bar in 360 - 46 - 57 = 257 rows.
  const lading::writer::Rect content{21, 16, 476, 246};
  struct Case { size_t languages; size_t choices; int32_t lastLeft, lastTop; };
  // Choices step 20 rows from top 55, so the eighth lands at 55 + 7 x 20 = 195. The first column
  // fills to eight before the second starts at 21 + 227 = 248, half of the 455-wide body. Zero
  // languages still give one choice, and twenty are cut to sixteen.
  const Case cases[] = {{0, 1, 21, 55}, {1, 1, 21, 55}, {8, 8, 21, 195}, {9, 9, 248, 55}, {16, 16, 248, 195},
                        {20, 16, 248, 195}};
  for (const Case& c : cases) {
    std::vector<ControlRow> rows =
        lading::authoring::PageBodyRows(lading::LanguagePage, content, lading::authoring::Look(), c.languages);
    // One row comes before the choices, so rows[1] is the first radio button.
    ASSERT_EQ(rows.size(), c.choices + 1) << c.languages;
    const ControlRow& last = rows.back();
    // Choice ids run consecutively from kFirstLanguageChoiceId.
    EXPECT_EQ(last.id, lading::kFirstLanguageChoiceId + c.choices - 1) << c.languages;
    EXPECT_EQ(last.kind, lading::RadioButtonControl);
    EXPECT_EQ((std::array<int32_t, 2>{last.rect.left, last.rect.top}), (std::array<int32_t, 2>{c.lastLeft, c.lastTop}))
        << c.languages;
    EXPECT_LE(last.rect.right, content.right);
    EXPECT_LE(last.rect.bottom, content.bottom);
    EXPECT_NE(rows[1].style & lading::writer::kGroupStart, 0u) << "the choices form one group";
  }
}

TEST_F(WizardLookTest, OverridesLandInTheRecords) {
  fs::create_directories(folder_ + "/art");
  // An 8-bit picture of 40 x 30 with a BITMAPV5HEADER and a gap before its pixels.
  Bytes bmp = {'B', 'M'};
  // The header is the 124-byte size of BITMAPV5HEADER, and the palette holds 4 entries of 4 bytes.
  // At 8 bits a 40-pixel row is already 40 bytes, a multiple of 4.
  uint32_t colours = 4, header = 124, gap = 6, stride = 40;
  // The pixels start at 14 + 124 + 16 + 6 = 160, after the file header, bitmap header, palette and
  // gap.
  uint32_t pixelsAt = 14 + header + 4 * colours + gap;
  // Fields by offset: size 0, width 4, height 8, planes 12, bit count 14, colours used 32. The
  // positive height makes the rows bottom-up.
  Bytes dib(header, 0);
  dib[0] = 124;
  dib[4] = 40;
  dib[8] = 30;
  dib[12] = 1;
  dib[14] = 8;
  dib[32] = 4;
  // Only the signature and the pixel offset are set in the 14-byte file header. The offset is 160,
  // so its two low bytes carry it.
  Bytes file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  file[10] = static_cast<uint8_t>(pixelsAt);
  file[11] = static_cast<uint8_t>(pixelsAt >> 8);
  file.insert(file.end(), dib.begin(), dib.end());
  // Palette bytes count up from 0x10, so the first colour byte of the packed copy must read 0x10.
  for (uint32_t i = 0; i < 4 * colours; ++i) file.push_back(static_cast<uint8_t>(0x10 + i));
  // The 0xEE gap bytes must not reach the packed bitmap.
  file.insert(file.end(), gap, 0xEE);
  // Pixel values cycle 0 to 3, each an index into the four colours, so the first two packed pixels
  // read 0 and 1.
  for (uint32_t i = 0; i < stride * 30; ++i) file.push_back(static_cast<uint8_t>(i % 4));
  WriteWholeFile(folder_ + "/art/banner.bmp", file);

  // Sets every [look] key at once, so each one can be traced to its field below.
  WizardLayout w = BuildAndLoad(std::string(kHead) + R"([look]
frame_width = 600
frame_height = 420
font = "Verdana"
font_size = 10
button_bar_height = 50
button_bar_line = false
button_bar_colour = "#102030"
button_width = 80
button_height = 25
button_gap = 0
cancel_gap = 8
button_margin = 14
banner_height = 64
banner_colour = "system"
banner_text_colour = "#FF0000"
banner_line = false
side_panel_width = 180
exterior_colour = "#F0F0F0"
page_colour = "#ABCDEF"
margin = 24
keep_control_styles = true
full_screen = true
background_colour = "#336699"
background_gradient_colour = "#000010"
side_picture = "none"
banner_picture = "art/banner.bmp"
)");
  EXPECT_EQ(w.flags, lading::FullScreenMode | lading::BackgroundCaption | lading::GradientBackground);
  // Colours become 0x00BBGGRR: #336699 gives 0x00996633 and #000010 gives 0x00100000.
  EXPECT_EQ(w.backgroundColour, 0x00996633u);
  EXPECT_EQ(w.backgroundGradientColour, 0x00100000u);
  EXPECT_EQ(w.frameWidth, 600);
  EXPECT_EQ(w.frameHeight, 420);
  EXPECT_EQ(w.fontFace, "Verdana");
  // 10 points at 96 dpi is 13.33 pixels, stored as -13.
  EXPECT_EQ(w.fontHeight, -13);
  // With button_bar_line false, the separator bit is gone and only KeepControlStyles remains.
  EXPECT_EQ(w.frameFlags, lading::KeepControlStyles);
  EXPECT_EQ(w.buttonBarHeight, 50);
  EXPECT_EQ(w.buttonBarColour, 0x00302010u);
  const ControlInfo* cancel = Control(w.buttonBar, lading::kCancelButtonId);
  const ControlInfo* next = Control(w.buttonBar, lading::kNextButtonId);
  const ControlInfo* back = Control(w.buttonBar, lading::kBackButtonId);
  // Cancel ends 14 from the right (600 - 14 = 586) and starts 80 before that at 506. Its top is
  // (50 - 25) / 2 = 12 once no line takes rows from the bar.
  EXPECT_EQ((std::array<int32_t, 4>{cancel->left, cancel->top, cancel->right, cancel->bottom}),
            (std::array<int32_t, 4>{506, 12, 586, 37}));
  // Next ends cancel_gap = 8 before Cancel: 506 - 8 = 498.
  EXPECT_EQ(next->right, 498);
  // button_gap 0 puts Back right against Next.
  EXPECT_EQ(back->right, next->left);

  const PageLayoutInfo* folder = Page(w, 3);
  EXPECT_EQ(folder->bannerHeight, 64);
  // "system" maps to kSystemColour, and #FF0000 maps to 0x000000FF.
  EXPECT_EQ(folder->bannerColour, lading::kSystemColour);
  EXPECT_EQ(folder->bannerTextColour, 0x000000FFu);
  EXPECT_EQ(folder->backgroundColour, 0x00EFCDABu);
  // banner_line false drops BannerLine; the picture keeps its centred, right-hand placement.
  EXPECT_EQ(folder->flags, lading::BannerBitmapCentred | lading::BannerBitmapRight);
  // The picture keeps (64 - 30) / 2 = 17 from the right edge; the texts end 14 before it.
  EXPECT_EQ(Control(folder->bannerControls, lading::kBannerTitleId)->right, 600 - 40 - 17 - 14);
  EXPECT_EQ(Control(folder->pageControls, 1000)->left, 24);
  const PageLayoutInfo* welcome = Page(w, 0);
  EXPECT_EQ(welcome->sidePanelWidth, 180);
  EXPECT_EQ(welcome->sideBitmap, 0u);
  EXPECT_EQ(welcome->backgroundColour, 0x00F0F0F0u);
  // The welcome text ends margin 24 before the page's right edge, after the 180-wide side panel:
  // 600 - 180 - 24 = 396.
  EXPECT_EQ(Control(welcome->pageControls, 1000)->right, 600 - 180 - 24);

  // The only picture: the file's, with its header cut to a BITMAPINFOHEADER and no gap.
  EXPECT_EQ(folder->bannerBitmap, 1u);
  ASSERT_EQ(lading::ReadU32(lading::gState.pageBitmaps), 1u);
  // The single offset lies at byte 4, after the count.
  const uint8_t* packed = lading::gState.pageBitmaps + lading::ReadU32(lading::gState.pageBitmaps + 4);
  // The 124-byte header has been cut to 40 bytes while the width stays 40.
  EXPECT_EQ(lading::ReadU32(packed), 40u);
  EXPECT_EQ(lading::ReadU32(packed + 4), 40u);
  EXPECT_EQ(packed[40], 0x10);                 // the first colour follows the header
  EXPECT_EQ(packed[40 + 16], 0);               // and the pixels follow the colours
  EXPECT_EQ(packed[40 + 16 + 1], 1);
  // 8 bytes hold the count and one offset, followed by the 40-byte header, 16 palette bytes and 40
  // x 30 = 1200 pixel bytes: 1264 in all, with no room for the 6-byte gap.
  EXPECT_EQ(lading::gState.pageBitmapsSize, 8u + 40 + 16 + stride * 30);
}

TEST_F(WizardLookTest, FullScreenModesLandInTheFlags) {
  struct Case {
    const char* look;
    uint32_t flags;
  };
  // The mask also holds BackgroundMaximised, which no case expects, so each check also proves that
  // bit stays clear.
  const uint32_t background = lading::FullScreenMode | lading::BackgroundCaption | lading::GradientBackground |
                              lading::BackgroundMaximised;
  // As these cases expect: the default window still carries GradientBackground, full_screen adds
  // the mode and caption bits, full_screen_caption false removes the caption bit, and this
  // gradient colour removes GradientBackground.
  const Case cases[] = {
      {"", lading::GradientBackground},
      {"full_screen = true\n", lading::FullScreenMode | lading::BackgroundCaption | lading::GradientBackground},
      {"full_screen = true\nfull_screen_caption = false\n", lading::FullScreenMode | lading::GradientBackground},
      {"full_screen = true\nbackground_gradient_colour = \"#004080\"\n",
       lading::FullScreenMode | lading::BackgroundCaption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    WizardLayout w = BuildAndLoad(std::string(kHead) + "[look]\n" + c.look);
    EXPECT_EQ(w.flags & background, c.flags);
    // Frees the loaded package before the next case loads its own.
    lading::FreePackage();
  }
}

TEST_F(WizardLookTest, BadValuesNameFileLineAndKey) {
  struct Case {
    const char* look;
    int line;
    const char* key;
    const char* words;
  };
  // The [look] table starts on line 5, its first key on line 6.
  const Case cases[] = {
      {"frame_width = -497\n", 6, "look.frame_width", "between 320 and 1600"},
      {"frame_height = 100000\n", 6, "look.frame_height", "between 240 and 1200"},
      {"button_width = 0\n", 6, "look.button_width", "between"},
      {"banner_height = -1\n", 6, "look.banner_height", "between 0 and 300"},
      {"frame_width = 500\nbuton_gap = 3\n", 7, "look.buton_gap", "unknown key"},
      {"frame_width = \"wide\"\n", 6, "look.frame_width", "whole number"},
      {"banner_colour = \"#12345\"\n", 6, "look.banner_colour", "#RRGGBB"},
      {"banner_colour = \"white\"\n", 6, "look.banner_colour", "system"},
      {"product_colour = \"system\"\n", 6, "look.product_colour", "#RRGGBB"},
      {"font = \"A font name that is longer than LOGFONT holds\"\n", 6, "look.font", "31"},
      {"button_bar_line = 1\n", 6, "look.button_bar_line", "true or false"},
      {"frame_width = 400\nbutton_width = 130\n", 7, "look.button_width", "do not fit"},
      {"button_height = 50\n", 6, "look.button_height", "higher than the button bar"},
      {"banner_height = 250\n", 6, "look.banner_height", "no room"},
      {"frame_width = 320\nside_panel_width = 200\n", 7, "look.side_panel_width", "no room"},
      {"side_picture = \"\"\n", 6, "look.side_picture", "generated"},
      {"picture_bits = 16\n", 6, "look.picture_bits", "24 (true colour) or 8"},
      {"background_pictures = \"back.png\"\n", 6, "look.background_pictures", "list of picture files"},
      {"background_pictures = [3]\n", 6, "look.background_pictures", "list of picture files"},
      {"background_pictures = [{ file = \"b.png\", screen = \"big\" }]\n", 6, "look.background_pictures.screen",
       "1024x768"},
      {"background_pictures = [{ file = \"b.png\", screen = \"1024x768x2\" }]\n", 6,
       "look.background_pictures.screen", "1024x768"},
      {"background_pictures = [{ file = \"b.png\", size = \"1024x768\" }]\n", 6, "look.background_pictures.size",
       "unknown key"},
      {"background_picture_place = \"middle\"\n", 6, "look.background_picture_place", "stretch, tile, centre"},
      {"[look.background_title]\nalign = \"centre\"\n", 7, "look.background_title.align", "left or right"},
      {"[look.background_title]\nsize = 500\n", 7, "look.background_title.size", "between 6 and 200"},
      {"[look.background_title]\ncolour = \"white\"\n", 7, "look.background_title.colour", "#RRGGBB"},
      {"[look.background_title]\nfont = \"\"\n", 7, "look.background_title.font", "1 to 31"},
      {"[look.background_title]\nshadow = \"#000000\"\n", 7, "look.background_title.shadow", "unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    ProjectResult r = ReadResult(std::string(kHead) + "[look]\n" + c.look);
    const ProjectError* e = std::get_if<ProjectError>(&r);
    ASSERT_NE(e, nullptr);
    // The error carries the project path as given to ReadProjectText, the line, and the dotted key
    // path.
    EXPECT_EQ(e->file, ProjectPath());
    EXPECT_EQ(e->line, c.line);
    EXPECT_EQ(e->key, c.key);
    // The message is matched by substring, so only the quoted words are fixed.
    EXPECT_NE(e->message.find(c.words), std::string::npos) << e->message;
  }
}

// A picture file that cannot be used is an error of its line, found when building.
TEST_F(WizardLookTest, UnusablePictureFilesAreErrorsOfTheirLine) {
  // Five bytes without the "BM" signature, so the file is not a bitmap at all.
  WriteWholeFile(folder_ + "/text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'});
  // The header alone declares 200 x 200 at 24 bits with pixels at 54 = 14 + 40. It is missing the
  // 200 rows of 600 bytes that it claims.
  Bytes truncated = {'B', 'M'};
  truncated.resize(14 + 40, 0);
  truncated[14] = 40;
  truncated[18] = 200;  // 200 x 200 at 24 bits, without pixels
  truncated[22] = 200;
  truncated[26] = 1;
  truncated[28] = 24;
  truncated[10] = 54;
  WriteWholeFile(folder_ + "/short.bmp", truncated);
  const char* pictures[][2] = {{"side_picture = \"text.bmp\"", "not a .bmp"},
                               {"banner_picture = \"short.bmp\"", "shorter"},
                               {"side_picture = \"missing.bmp\"", "cannot read"}};
  for (const auto& [line, words] : pictures) {
    SCOPED_TRACE(line);
    Project p = Read(std::string(kHead) + "[look]\n" + line + "\n");
    try {
      // Reading the project succeeds; only BuildSetup opens the picture, so the failure arrives as
      // a BuildError that carries the line.
      lading::authoring::BuildSetup(p, Inputs(), nullptr);
      ADD_FAILURE() << "built";
    } catch (const BuildError& e) {
      EXPECT_EQ(e.line, 6);
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
}

TEST_F(WizardLookTest, BuildsAreByteIdentical) {
  std::string toml = std::string(kHead) + "[look]\nproduct_colour = \"#7A3E9D\"\nframe_width = 540\n";
  Project p = Read(toml);
  // The second build reads the text again, so the two builds share no Project object.
  auto first = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  auto second = lading::authoring::BuildSetup(Read(toml), Inputs(), nullptr);
  EXPECT_EQ(first.setup, second.setup);
}

// The side picture is the product's colour, lit from above, with its initial in white: no
// stripes, no checkerboard, no letter where the name has none to draw.
TEST_F(WizardLookTest, SidePictureIsASoftGradientWithTheInitial) {
  using lading::authoring::SidePicture;
  struct Case {
    const char* name;
    char initial;
  };
  // Cases for ProductInitial: a lowercase first letter comes back upper-case, and a digit stands
  // as it is. A name starting with non-ASCII bytes gives 'P', the first ASCII letter after them,
  // and a name of symbols alone gives 0, meaning no letter.
  const Case cases[] = {{"lading demo", 'L'}, {"7-Zip", '7'}, {"\xC3\x84pfel", 'P'}, {"++ ++", 0}};
  for (const Case& c : cases) EXPECT_EQ(lading::authoring::ProductInitial(c.name), c.initial) << c.name;

  const uint32_t colour = 0x0097572B;  // #2B5797
  for (char initial : {'W', '\0'}) {
    SCOPED_TRACE(initial ? "with a letter" : "without a letter");
    // The packed result is a 40-byte header followed by bottom-up 24-bit rows.
    Bytes packed = SidePicture(164, 314, colour, initial);
    Dib d;
    d.width = 164;
    d.height = 314;
    d.bits = 24;
    d.pixels = packed.data() + 40;
    // Each row is 164 x 3 = 492 bytes, already a multiple of 4, and there are 314 rows.
    ASSERT_EQ(packed.size(), 40u + 492u * 314);
    // Down the edge column: channels never rise, never jump, and the middle is the colour.
    for (int32_t y = 1; y < 314; ++y)
      for (int ch = 0; ch < 3; ++ch) {
        // Column 2 is compared row by row: each channel may fall by at most 2 per row and never
        // rise.
        int above = d.At(2, y - 1)[ch], here = d.At(2, y)[ch];
        ASSERT_LE(here, above) << "row " << y;
        ASSERT_LE(above - here, 2) << "row " << y;
      }
    // The top must be brighter than the bottom by more than 100 over the three channel sums. The
    // middle row must lie within 30 of each channel of #2B5797.
    std::array<int, 3> top = d.At(2, 0), bottom = d.At(2, 313), middle = d.At(2, 157);
    EXPECT_GT(top[2] + top[1] + top[0], bottom[2] + bottom[1] + bottom[0] + 100);
    EXPECT_NEAR(middle[2], 0x2B, 30);
    EXPECT_NEAR(middle[1], 0x57, 30);
    EXPECT_NEAR(middle[0], 0x97, 30);
    // Each row is one colour outside the letter's box.
    int lightPixels = 0;
    // Counts near-white pixels over the whole picture. Below row 200 each row must equal its first
    // pixel, so the letter stays above that row.
    for (int32_t y = 0; y < 314; ++y)
      for (int32_t x = 0; x < 164; ++x) {
        std::array<int, 3> p = d.At(x, y);
        // A pixel counts as light only when all three channels exceed 220.
        if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++lightPixels;
        if (y > 200) ASSERT_EQ(p, d.At(0, y)) << x << "," << y;
      }
    // Without a letter no pixel may be that light, so the gradient alone never reaches white.
    if (initial)
      EXPECT_GT(lightPixels, 500) << "the letter is drawn";
    else
      EXPECT_EQ(lightPixels, 0);
  }
}

TEST_F(WizardLookTest, RowsMustNameTheTextTheWizardShows) {
  using namespace lading::writer;
  // Rows the encoder accepts: page text 3 on paragraph 1001, section text (8, 2) on Cancel, and no
  // text on an edit box.
  std::vector<ControlRow> right = {
      {lading::FormattedTextControl, 1001, {0, 0, 10, 10}, 0, PageText(3)},
      {lading::PushButtonControl, lading::kCancelButtonId, {0, 0, 10, 10}, 0, SectionText(8, 2)},
      {lading::EditControl, 1004, {1, 2, 3, 4}, 0x800, NoText()},
  };
  // The encoder yields one ControlLayout per row, keeping its id, kind, rectangle and style.
  std::vector<ControlLayout> out = EncodeRows(right);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].id, 1004);
  EXPECT_EQ(out[2].kind, lading::EditControl);
  EXPECT_EQ((std::array<int32_t, 4>{out[2].left, out[2].top, out[2].right, out[2].bottom}),
            (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(out[2].style, 0x800u);
  // Each of these rows names text the encoder refuses.
  const ControlRow wrong[] = {
      {lading::FormattedTextControl, 1001, {0, 0, 10, 10}, 0, PageText(2)},
      {lading::PushButtonControl, lading::kNextButtonId, {0, 0, 10, 10}, 0, SectionText(8, 0)},
      {lading::FormattedTextControl, lading::kBannerTitleId, {0, 0, 10, 10}, 0, NoText()},
  };
  // Each row is encoded on its own, so every exception belongs to that single row.
  for (const ControlRow& row : wrong) EXPECT_THROW(EncodeRows({row}), std::invalid_argument) << row.id;
}

// The welcome and finish titles come in the look's larger size; the wizard bolds only titles
// without markup, so the size carries its own bold.
TEST_F(WizardLookTest, ExteriorTitlesTakeTheirSize) {
  struct Case {
    const char* toml;
    const char* welcome;
    const char* finish;
  };
  // The default wraps both titles at size 12 in bold. Size 0 leaves them plain, and titles in the
  // caption stay plain. A translated welcome text that has its own markup is kept as written,
  // while the finish title still gets the default wrapping.
  const Case cases[] = {
      {"", "<fontsize=12><b>Welcome to Look Setup</b></font>", "<fontsize=12><b>Setup Complete</b></font>"},
      {"[look]\nexterior_title_size = 14\n", "<fontsize=14><b>Welcome to Look Setup</b></font>",
       "<fontsize=14><b>Setup Complete</b></font>"},
      {"[look]\nexterior_title_size = 0\n", "Welcome to Look Setup", "Setup Complete"},
      // In the caption markup would show as text.
      {"[wizard]\ntitles_in_caption = true\n", "Welcome to Look Setup", "Setup Complete"},
      {"[[language]]\n[language.texts]\n\"0.0\" = \"<i>Hello</i>\"\n", "<i>Hello</i>",
       "<fontsize=12><b>Setup Complete</b></font>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    BuildAndLoad(std::string(kHead) + c.toml);
    // Pages 0 and 6 are welcome and finish, and index 0 is each page's title.
    EXPECT_STREQ(lading::GetText(0, 0), c.welcome);
    EXPECT_STREQ(lading::GetText(6, 0), c.finish);
    // Page 3's title is unchanged by every case.
    EXPECT_STREQ(lading::GetText(3, 0), "Destination Folder") << "inner pages keep their titles";
    lading::FreePackage();
  }
}

// inspect reads settings from files it did not make: offsets and counts that point outside
// the record are reported, never followed.
TEST_F(WizardLookTest, DamagedLayoutsAreReportedNotFollowed) {
  using lading::writer::GetU32;
  using lading::writer::SetU32;
  // Well-formed settings with the default look applied, the starting point for every damaged copy.
  Bytes good = EncodeSettings([] {
    SetupSettings s = Settings();
    lading::authoring::ApplyLook(lading::authoring::Look(), {}, &s);
    return s;
  }());
  // The undamaged record must parse, so each throw below comes from its own damage.
  ASSERT_NO_THROW(lading::reader::ReadWizardLayout(good));
  // The first entry of the page layout table is page 0's offset, the layout the last two cases
  // damage.
  uint32_t welcome = GetU32(good, lading::kSettingsPageLayoutsAt);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // Damage cases: a cut record, a count and offsets so large that they run or wrap past the end,
  // page 1's offset set to the maximum, the welcome page's controls placed exactly at the end, and
  // a banner control count of 0xFFFF.
  const Case cases[] = {
      {"record shorter than its fixed part", [](Bytes& b) { b.resize(lading::kSetupSettingsFixedSize - 1); }},
      {"button bar count runs past the end", [](Bytes& b) { SetU32(b, lading::kSettingsButtonBarCountAt, 0x08000000); }},
      {"button bar offset past the end", [](Bytes& b) { SetU32(b, lading::kSettingsButtonBarControlsAt, 0xFFFFFFF0); }},
      {"page layout past the end", [](Bytes& b) { SetU32(b, lading::kSettingsPageLayoutsAt + 4, 0xFFFFFFFF); }},
      {"page controls past the end",
       [welcome](Bytes& b) { SetU32(b, welcome + lading::kPageControlsAt, static_cast<uint32_t>(b.size())); }},
      {"banner control count too large",
       [welcome](Bytes& b) { b[welcome + lading::kBannerControlCountAt] = 0xFF; b[welcome + lading::kBannerControlCountAt + 1] = 0xFF; }},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the damages never combine.
    Bytes damaged = good;
    c.damage(damaged);
    EXPECT_THROW(lading::reader::ReadWizardLayout(damaged), lading::reader::ReadError) << c.what;
  }
}

TEST_F(WizardLookTest, InspectShowsTheLayouts) {
  // Builds the project that has nothing but kHead and writes it where inspect reads it.
  lading::writer::SetupFile setup = lading::authoring::BuildSetup(Read(kHead), Inputs(), nullptr);
  WriteWholeFile(setupPath_, setup.setup);
  lading::cli::ReadOptions options;
  options.setupPath = setupPath_;
  // inspect prints to stdout, which is captured in full so single lines can be searched.
  testing::internal::CaptureStdout();
  EXPECT_EQ(lading::cli::RunInspect(options), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  // The expected listing lines mirror the default table: font 11 px is the -11 height, and 1045
  // shows the Back button's rectangle. 1046 shows the banner title at (21,8)-(430,24) with page
  // 3's text 0, and its style 0x50000804 includes WS_CHILD and WS_VISIBLE.
  for (const char* line : {"frame         497 x 360, font Tahoma 11 px",
                           "push button      1045  (234,12)-(309,35) 75 x 23",
                           "formatted text   1046  (21,8)-(430,24) 409 x 16         style 0x50000804  text 3.0",
                           "style 0x50010001  text 8.1",
                           "side panel  164 wide, colour system, bitmap 1",
                           "bitmap 1      164 x 314, 24 bits per pixel"})
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
}

}  // namespace
}  // namespace lading_test
