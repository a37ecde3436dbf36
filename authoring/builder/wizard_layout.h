// The wizard's layouts from the project's look: the frame, font and button bar of the
// settings, and a PageLayout for every page. Inner pages get a banner with the page's title
// and subtitle; the welcome and finish pages ("exterior" pages) get the side picture and
// their title in a strip beside it. Every list of controls is a table of rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "project/look.h"
#include "writer/control_rows.h"
#include "writer/settings_record.h"

namespace lading::authoring {

// Page bitmap numbers (1-based; 0 = none) of the two pictures.
struct LookBitmaps {
  uint32_t side = 0;
  uint32_t banner = 0;
  int32_t bannerWidth = 0, bannerHeight = 0;  // pixels of the banner picture
};

std::vector<writer::ControlRow> ButtonBarRows(const Look& look);
// The banner of inner pages, `frameWidth` wide, with room for the banner picture.
std::vector<writer::ControlRow> BannerRows(const Look& look, const LookBitmaps& bitmaps);
// The title strip of the welcome and finish pages, right of the side panel.
std::vector<writer::ControlRow> ExteriorTitleRows(const Look& look);
// The four paragraphs 1000 to 1003 stacked in `content`.
std::vector<writer::ControlRow> ParagraphRows(const writer::Rect& content);

constexpr size_t kMaxLanguageChoices = 16;

// The controls of a page's own area below its banner, in `content` (the page less its
// margins): the paragraphs and the page's own controls, such as the licence box with its
// choices, the folder with its browse button and space figures, the progress bar, the finish
// page's run choices and one choice per language of `languages`.
std::vector<writer::ControlRow> PageBodyRows(uint8_t pageId, const writer::Rect& content, const Look& look,
                                             size_t languages = 1);

bool IsExteriorPage(uint8_t pageId);
// The title of a welcome or finish page in the look's larger size: the wizard bolds a title
// only when it does not start with markup, so the size comes with its own bold. Titles that
// already carry markup, and every title when titles also go into the window caption (where
// markup would show as text), stay as they are.
std::string ExteriorTitle(const Look& look, const std::string& title, bool titlesInCaption);
writer::PageLayout PageLayoutFor(const Look& look, uint8_t pageId, const LookBitmaps& bitmaps,
                                 size_t languages = 1);

// Window mode or full screen, frame, font, button bar and the layouts of all pages into
// `settings`, with a language choice for each of `languages`.
void ApplyLook(const Look& look, const LookBitmaps& bitmaps, writer::SetupSettings* settings,
               size_t languages = 1);

// LOGFONTA of `face` at `points` on a 96-dpi screen.
std::array<uint8_t, 60> LogFont(const std::string& face, int32_t points);

}  // namespace lading::authoring
