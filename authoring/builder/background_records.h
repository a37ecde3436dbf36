// The full-screen background in the package: the screen sizes with one picture record each
// (whole .bmp files, the engine loads the one that suits the screen), the title text and its
// style, and the settings flags that place the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "project/look.h"
#include "writer/bytes.h"

namespace lading::authoring {

// The SettingsFlag bits of the background beyond its colours: where the picture lies (when
// there is one) and whether the window starts maximised. 0 in window mode.
uint32_t BackgroundFlags(const Look& look);

// The records, in the order the engine's loader needs them (the screen sizes before the
// pictures they count); none in window mode. `title` is the title text in the code page of
// the settings.
std::vector<writer::Bytes> BackgroundRecords(const Look& look, const std::string& title);

}  // namespace lading::authoring
