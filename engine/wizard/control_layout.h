// ControlLayout records: what window each describes and where it goes. Plain arithmetic over
// the record bytes; the windows are made by controls_win32.cpp.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {


struct ControlPlacement {
  i32 left, top, width, height;
};

// Sizes from the settings that a control filling the page depends on.
struct FrameSize {
  i32 width, height, buttonBarHeight;
};

// The window class of `kind`, or null for a kind that is skipped. Formatted text uses the
// RichEdit 2.0 class when that library was loaded, else the RichEdit 1.0 class.
const char* ControlClassName(u16 kind, bool richEdit20);

// Where the control of `record` (32 readable bytes) goes inside its parent.
ControlPlacement PlaceControl(const u8* record, const FrameSize& frame);

// The frame sizes of the loaded settings.
FrameSize SettingsFrameSize();

}  // namespace lading
