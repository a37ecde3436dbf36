// The wizard frame and its panels: banner, side panel and button bar.
#pragma once

#include "platform/types.h"

namespace lading {

// Creates the frame inside (or, over a full-screen background, above) `mainWindow`, with its
// font, banner, side panel and button bar; null when Windows refuses the frame.
void* CreateFrame(void* mainWindow);

// Refills, places and shows or hides the banner and side panel for the page of `layout`.
void FillPanelsForPage(const u8* layout);

// Sets Back, Next or Cancel (control id `button`) to text `index` of section 8.
void SetButtonCaption(i32 button, i32 index);

// Enables Back (0x1), Next (0x2) and Cancel (0x4) as `mask` says and keeps the mask.
void SetButtons(u32 mask);

}  // namespace lading
