// Where controls, panels and windows of the wizard go.
#include <gtest/gtest.h>

#include <cstring>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "wizard/control_layout.h"
#include "wizard/window_geometry.h"
#include "writer/settings_record.h"

namespace {

using lading::ControlPlacement;
using lading::WindowPlace;

// Encodes a single control of kind 1 with the given edges. PlaceControl then reads it from the
// encoded bytes, as it would from a package.
lading::writer::Bytes Record(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  lading::writer::ControlLayout c;
  c.kind = 1;
  c.left = left, c.top = top, c.right = right, c.bottom = bottom;
  return lading::writer::EncodeControls({c});
}

TEST(ControlPlacement, SizesFromTheEdgesOrTheWholePage) {
  // The frame is 490 wide and 348 high, with a button bar 48 high.
  const lading::FrameSize frame = {490, 348, 48};
  struct Case {
    const char* name;
    int32_t left, top, right, bottom;
    ControlPlacement expected;
  } cases[] = {
      {"edges", 11, 12, 86, 35, {11, 12, 75, 23}},
      {"fills the page at its own left and top", 8, 40, 0xFFFF, 0, {8, 40, 474, 290}},
      {"a right edge left of the left edge", 50, 10, 40, 5, {50, 10, -10, -5}},
      {"extreme values do not overflow", INT32_MIN, 0, INT32_MAX, 0, {INT32_MIN, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    ControlPlacement p = lading::PlaceControl(Record(c.left, c.top, c.right, c.bottom).data(), frame);
    EXPECT_EQ(p.left, c.expected.left) << c.name;
    EXPECT_EQ(p.top, c.expected.top) << c.name;
    EXPECT_EQ(p.width, c.expected.width) << c.name;
    EXPECT_EQ(p.height, c.expected.height) << c.name;
  }
}

TEST(ControlPlacement, FrameSizesComeFromTheSettingsOrAreZero) {
  lading::ResetInstallState(&lading::gState);
  lading::FrameSize none = lading::SettingsFrameSize();
  EXPECT_EQ(none.width, 0);
  lading::writer::SetupSettings s;
  s.frameWidth = 490, s.frameHeight = 348, s.buttonBarHeight = 48;
  lading::writer::Bytes bytes = lading::writer::EncodeSettings(s);
  // gState only points at the encoded bytes, so `bytes` must outlive every read. The reset at the
  // end drops the pointer before the vector is freed.
  lading::gState.settings = bytes.data();
  lading::gState.settingsSize = static_cast<lading::u32>(bytes.size());
  lading::FrameSize f = lading::SettingsFrameSize();
  EXPECT_EQ(f.width, 490);
  EXPECT_EQ(f.height, 348);
  EXPECT_EQ(f.buttonBarHeight, 48);
  lading::ResetInstallState(&lading::gState);
}

TEST(ControlClass, EveryKindHasItsClassAndOtherKindsAreSkipped) {
  // Kind 15 picks its class by the richEdit20 flag. Kinds without a class give nullptr, and such
  // controls are skipped.
  struct Case { lading::u16 kind; bool richEdit20; const char* expected; } cases[] = {
      {1, true, "STATIC"}, {2, true, "EDIT"}, {3, true, "BUTTON"}, {4, true, "BUTTON"},
      {5, true, "BUTTON"}, {6, true, "BUTTON"}, {12, true, "msctls_progress32"},
      {15, true, "RichEdit20A"}, {15, false, "RICHEDIT"},
      {0, true, nullptr}, {7, true, nullptr}, {13, true, nullptr}, {0xFFFF, true, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = lading::ControlClassName(c.kind, c.richEdit20);
    if (!c.expected)
      EXPECT_EQ(got, nullptr) << c.kind;
    else
      EXPECT_STREQ(got, c.expected) << c.kind;
  }
}

void ExpectPlace(const WindowPlace& got, WindowPlace want, const char* name) {
  EXPECT_EQ(got.left, want.left) << name;
  EXPECT_EQ(got.top, want.top) << name;
  EXPECT_EQ(got.width, want.width) << name;
  EXPECT_EQ(got.height, want.height) << name;
}

TEST(WindowGeometry, AFramedMainWindowIsCentredOrAtZeroWhenLarger) {
  // Each axis is centred on its own: (1024 - 506) / 2 = 259 and (768 - 389) / 2 = 189, rounded
  // down. An axis on which the window is larger than the screen starts at 0, while the other axis
  // stays centred.
  ExpectPlace(lading::CentreOnScreen(1024, 768, 506, 389), {259, 189, 506, 389}, "centred");
  ExpectPlace(lading::CentreOnScreen(640, 480, 800, 389), {0, 45, 800, 389}, "wider");
  ExpectPlace(lading::CentreOnScreen(640, 480, 506, 600), {67, 0, 506, 600}, "taller");
  ExpectPlace(lading::CentreOnScreen(640, 480, 900, 700), {0, 0, 900, 700}, "larger");
}

TEST(WindowGeometry, TheFrameOverABackgroundStaysInsideIt) {
  // The frame's centre goes to the given point: 512 - 506 / 2 = 259 and 384 - 389 / 2 = 190. It is
  // clamped between 0 and the background's size less the frame's, so the right and bottom limits
  // are 1024 - 506 = 518 and 768 - 389 = 379.
  ExpectPlace(lading::PlaceFrameOverBackground(512, 384, 1024, 768, 506, 389),
              {259, 190, 506, 389}, "centred on the screen's centre");
  // A screen centre that would put the frame past the main window's edges is clamped.
  ExpectPlace(lading::PlaceFrameOverBackground(900, 700, 1024, 768, 506, 389),
              {518, 379, 506, 389}, "clamped right and bottom");
  ExpectPlace(lading::PlaceFrameOverBackground(10, 10, 1024, 768, 506, 389), {0, 0, 506, 389},
              "clamped left and top");
  ExpectPlace(lading::PlaceFrameOverBackground(320, 240, 640, 480, 800, 600), {0, 0, 800, 600},
              "larger than the background");
}

TEST(WindowGeometry, PanelsShareTheFrame) {
  // The button bar takes the bottom 46 of 360, starting at 314. The side panel takes the left 164
  // above it, the banner the top 58 of the remaining 336 width, and the page the remaining 314 -
  // 58 = 256 height.
  lading::PanelPlaces p = lading::PlacePanels(500, 360, 46, 58, 164);
  ExpectPlace(p.buttonBar, {0, 314, 500, 46}, "button bar");
  ExpectPlace(p.banner, {164, 0, 336, 58}, "banner right of the side panel");
  ExpectPlace(p.sidePanel, {0, 0, 164, 314}, "side panel above the button bar");
  ExpectPlace(p.page, {164, 58, 336, 256}, "page in the rest");
  // With no banner and no side panel, the page takes all of the frame above the button bar.
  lading::PanelPlaces bare = lading::PlacePanels(500, 360, 46, 0, 0);
  ExpectPlace(bare.page, {0, 0, 500, 314}, "page without banner and side panel");
}

}  // namespace
