// A wizard look for the tests: a 500 x 360 frame with the system's dialog font, a button bar
// with Back, Next and Cancel, a banner with title and subtitle, a side panel on the first and
// last pages, and two paragraphs on every page; texts for the pages and the buttons.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "writer/settings_record.h"

namespace lading_test {

// A visible child control of `kind` and `id` from (left, top) to (right, bottom).
lading::writer::ControlLayout Control(uint16_t kind, uint16_t id, uint32_t style, int left,
                                      int top, int right, int bottom);

lading::writer::SetupSettings WizardLook();

// Section n of the test texts: page titles "Page n", subtitles, paragraphs; section 7 with the
// cancel question (14) and its notice (15); section 8 with the button captions.
std::vector<std::pair<int, std::vector<std::string>>> WizardTexts();

}  // namespace lading_test
