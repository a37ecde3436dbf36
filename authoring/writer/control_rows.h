// Control lists written from tables: one row per control (kind, id, rectangle, style, the
// text the wizard shows in it). The button bar, the banners and every page layout are such
// tables; EncodeRows turns one into the ControlLayout records of the package.
#pragma once

#include <cstdint>
#include <vector>

#include "writer/settings_record.h"

namespace lading::writer {

// Window style bits as Windows defines them; lading also builds where no windows.h exists.
constexpr uint32_t kChildWindow = 0x40000000;    // WS_CHILD
constexpr uint32_t kVisibleWindow = 0x10000000;  // WS_VISIBLE
constexpr uint32_t kTabStop = 0x00010000;        // WS_TABSTOP
constexpr uint32_t kGroupStart = 0x00020000;     // WS_GROUP
constexpr uint32_t kPushButton = 0x0;            // BS_PUSHBUTTON
constexpr uint32_t kDefaultPushButton = 0x1;     // BS_DEFPUSHBUTTON
constexpr uint32_t kMultiLine = 0x4;             // ES_MULTILINE
constexpr uint32_t kReadOnly = 0x800;            // ES_READONLY
constexpr uint32_t kAutoScroll = 0x80;           // ES_AUTOHSCROLL
constexpr uint32_t kVerticalScroll = 0x00200000; // WS_VSCROLL
constexpr uint32_t kCheckBox = 0x3;              // BS_AUTOCHECKBOX
constexpr uint32_t kRadioButton = 0x9;           // BS_AUTORADIOBUTTON
constexpr uint32_t kOneLineText = 0xC;           // SS_LEFTNOWORDWRAP
constexpr uint32_t kRightText = 0x2;             // SS_RIGHT
constexpr uint32_t kNoPrefix = 0x80;             // SS_NOPREFIX: "&" in a file name stays
constexpr uint32_t kSunkenEdge = 0x200;          // WS_EX_CLIENTEDGE

// In pixels, relative to the panel that holds the control; right and bottom exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The text the wizard puts into a control: text `index` of section `section`, where the
// section kPageSection stands for the section of the page that shows the control.
struct TextRef {
  static constexpr int kNone = -1;
  static constexpr int kPageSection = 100;
  int section = kNone;
  int index = kNone;
  bool operator==(const TextRef& o) const { return section == o.section && index == o.index; }
};
constexpr TextRef NoText() { return {}; }
constexpr TextRef PageText(int index) { return {TextRef::kPageSection, index}; }
constexpr TextRef SectionText(int section, int index) { return {section, index}; }

struct ControlRow {
  uint16_t kind = 0;
  uint16_t id = 0;
  Rect rect;
  uint32_t style = 0;
  TextRef text;
  uint32_t exStyle = 0;
  uint32_t options = 0;
};

// The text that the wizard puts into a control of this id on its own (the button captions,
// the banner's title and subtitle, the page's paragraphs); NoText() for other ids.
TextRef FixedText(uint16_t id);

// The rows as ControlLayout records, in table order. A row whose text reference differs from
// the text the wizard puts into its id would show another text than the table says, and is
// refused (std::invalid_argument naming the id).
std::vector<ControlLayout> EncodeRows(const std::vector<ControlRow>& rows);

}  // namespace lading::writer
