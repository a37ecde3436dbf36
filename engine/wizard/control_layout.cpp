#include "wizard/control_layout.h"

#include "formats/package_format.h"
#include "wizard/wizard_settings.h"

namespace lading {

const char* ControlClassName(u16 kind, bool richEdit20) {
  switch (kind) {
    case StaticTextControl: return "STATIC";
    case EditControl: return "EDIT";
    case PushButtonControl:
    case CheckBoxControl:
    case RadioButtonControl:
    case GroupBoxControl: return "BUTTON";
    case ProgressBarControl: return "msctls_progress32";
    case FormattedTextControl: return richEdit20 ? "RichEdit20A" : "RICHEDIT";
    default: return nullptr;
  }
}

ControlPlacement PlaceControl(const u8* record, const FrameSize& frame) {
  ControlPlacement p;
  p.left = static_cast<i32>(ReadU32(record + kControlLeftAt));
  p.top = static_cast<i32>(ReadU32(record + kControlTopAt));
  i32 right = static_cast<i32>(ReadU32(record + kControlRightAt));
  i32 bottom = static_cast<i32>(ReadU32(record + kControlBottomAt));
  if (right == kFillsPage) {
    // The text area of a page: the frame less a margin of 8 on each side, and the button bar.
    p.width = frame.width - kFillWidthMargin;
    p.height = frame.height - frame.buttonBarHeight - kFillHeightMargin;
  } else {
    // Stored values are package data: the subtraction is done without signed overflow.
    p.width = static_cast<i32>(static_cast<u32>(right) - static_cast<u32>(p.left));
    p.height = static_cast<i32>(static_cast<u32>(bottom) - static_cast<u32>(p.top));
  }
  return p;
}

FrameSize SettingsFrameSize() {
  FrameSize f;
  f.width = static_cast<i32>(SettingsField(kSettingsFrameWidthAt));
  f.height = static_cast<i32>(SettingsField(kSettingsFrameHeightAt));
  f.buttonBarHeight = static_cast<i32>(SettingsField(kSettingsButtonBarHeightAt));
  return f;
}

}  // namespace lading
