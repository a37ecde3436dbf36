// The wizard's painting drawn by GDI: the background's gradient, picture and title and the
// panels' pictures, frames and lines, read back pixel by pixel from a 32-bit canvas; then a
// real setup program's panels and full-screen background read back from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "e2e_package.h"
#include "formats/package_format.h"
#include "picture_fixture.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard/painting/background.h"
#include "wizard/painting/dib.h"
#include "wizard/painting/gradient.h"
#include "wizard/painting/palette.h"
#include "wizard/painting/panel_paint.h"
#include "wizard/painting/placement.h"
#include "wizard_driver.h"
#include "wizard_look.h"
#include "writer/small_records.h"

using namespace lading_test;

namespace {

// A top-down 32-bit DIB section selected into a memory DC: what GDI draws lands in `bits`.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    GdiFlush();
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  bool ready() const { return bits_ != nullptr; }
  COLORREF At(int x, int y) const {
    GdiFlush();
    const uint8_t* p = bits_ + 4 * (y * width_ + x);
    return RGB(p[2], p[1], p[0]);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint8_t* bits_ = nullptr;
};

lading::DibView ViewOf(const PictureBytes& bytes) {
  lading::DibView view = {};
  EXPECT_TRUE(lading::ValidateDib(bytes.data(), static_cast<uint32_t>(bytes.size()), &view));
  return view;
}

// The colour of pixel (x, y) of a gradient filled in dithered bands of eight rows: the pattern
// is stored bottom row first, so screen row r of a band is pattern row 7 - r.
COLORREF BandPixel(uint32_t start, uint32_t end, int x, int y, int height) {
  int top = y - y % 8;
  uint32_t pixel = static_cast<uint32_t>((7 - y % 8) * 8 + x % 8);
  int row = top + 8 * static_cast<int>(lading::DitherIndex(pixel));
  return lading::RampColour(start, end, row < height ? row : height, height);
}

constexpr uint32_t kTop = 0x000080FF, kBottom = 0x00602000;

TEST(BackgroundPainting, GradientInDitheredBandsOrOneRowAtATime) {
  const int width = 64, height = 200;
  const lading::Box client = {0, 0, width, height};
  Canvas bands(width, height, 0), rows(width, height, 0x00FF00FF);
  ASSERT_TRUE(bands.ready() && rows.ready());
  lading::FillBackground(bands.dc(), {lading::GradientBackground, kTop, kBottom, false}, client, client);
  const lading::Box lower = {0, 100, width, 150};
  lading::FillBackground(rows.dc(), {lading::GradientBackground, kTop, kBottom, true}, client, lower);
  const struct {
    int x, y;
  } points[] = {{0, 0}, {1, 0}, {3, 5}, {7, 7}, {8, 8}, {13, 101}, {63, 199}, {20, 150}, {5, 196}};
  for (const auto& p : points)
    EXPECT_EQ(bands.At(p.x, p.y), BandPixel(kTop, kBottom, p.x, p.y, height)) << p.x << "," << p.y;
  const struct {
    int y;
    COLORREF colour;
  } rowCases[] = {
      {99, 0x00FF00FF},  // above the rectangle to paint: untouched
      {100, lading::RampColour(kTop, kBottom, 100, height)},
      {149, lading::RampColour(kTop, kBottom, 149, height)},
      {151, 0x00FF00FF},
  };
  for (const auto& c : rowCases)
    for (int x : {0, 31, 63}) EXPECT_EQ(rows.At(x, c.y), c.colour) << "row " << c.y << ", x " << x;
}

TEST(BackgroundPainting, SolidColourFillsOnlyTheRectangleToPaint) {
  Canvas canvas(40, 40, 0);
  ASSERT_TRUE(canvas.ready());
  lading::FillBackground(canvas.dc(), {0, 0x00336699, 0x00FFFFFF, false}, {0, 0, 40, 40}, {10, 10, 20, 30});
  EXPECT_EQ(canvas.At(10, 10), 0x00336699u);
  EXPECT_EQ(canvas.At(19, 29), 0x00336699u);
  EXPECT_EQ(canvas.At(20, 10), 0u);
  EXPECT_EQ(canvas.At(9, 10), 0u);
  EXPECT_EQ(canvas.At(10, 30), 0u);
}

// A 4 x 2 picture whose every pixel has its own colour.
COLORREF PictureColour(int x, int y) { return RGB(40 * x + 10, 100 * y + 20, 200); }

TEST(BackgroundPainting, PictureTiledAlignedOrStretched) {
  PictureBytes bytes = Dib24(4, 2, PictureColour);
  lading::DibView picture = ViewOf(bytes);
  struct Case {
    const char* name;
    uint32_t flags;
    int x, y;          // a canvas pixel
    int px, py;        // the picture pixel expected there, or -1 for the canvas colour
    bool offScreen = true;
  } cases[] = {
      {"natural size at the top left", 0, 3, 1, 3, 1},
      {"natural size: nothing beside it", 0, 4, 0, -1, -1},
      {"tiled across", lading::TilePicture, 13, 0, 1, 0},
      {"tiled down", lading::TilePicture, 6, 7, 2, 1},
      {"tiled to the last pixel", lading::TilePicture, 15, 7, 3, 1},
      {"tiled tile by tile where pixels cannot be copied", lading::TilePicture, 13, 5, 1, 1, false},
      {"tile by tile to the last pixel", lading::TilePicture, 15, 7, 3, 1, false},
      {"right and bottom", lading::AlignPictureRight | lading::AlignPictureBottom, 12, 6, 0, 0},
      {"right and bottom: left of it", lading::AlignPictureRight | lading::AlignPictureBottom, 11, 6, -1, -1},
      {"centred both ways", lading::CentrePictureHorizontally | lading::CentrePictureVertically, 6, 3, 0, 0},
      {"centred both ways, last pixel", lading::CentrePictureHorizontally | lading::CentrePictureVertically, 9, 4, 3, 1},
      {"right wins over centred", lading::AlignPictureRight | lading::CentrePictureHorizontally, 15, 1, 3, 1},
  };
  for (const Case& c : cases) {
    Canvas canvas(16, 8, 0);
    ASSERT_TRUE(canvas.ready());
    lading::DrawBackgroundPicture(canvas.dc(), picture, {0, 0, 16, 8}, c.flags, c.offScreen);
    COLORREF expected = c.px < 0 ? 0 : PictureColour(c.px, c.py);
    EXPECT_EQ(canvas.At(c.x, c.y), expected) << c.name;
  }
  // Stretched four times, with halftone blending at the seams: the middle of each quarter
  // shows that quarter's colour.
  auto quarters = [](int x, int y) -> uint32_t {
    return x < 4 ? (y < 4 ? 0x000000FF : 0x0000FF00) : (y < 4 ? 0x00FF0000 : 0x00FFFFFF);
  };
  PictureBytes quarterBytes = Dib24(8, 8, quarters);
  lading::DibView quarterPicture = ViewOf(quarterBytes);
  Canvas stretched(32, 32, 0);
  ASSERT_TRUE(stretched.ready());
  lading::DrawBackgroundPicture(stretched.dc(), quarterPicture, {0, 0, 32, 32}, lading::StretchPicture, true);
  for (int qx : {0, 1})
    for (int qy : {0, 1}) {
      COLORREF got = stretched.At(16 * qx + 8, 16 * qy + 8), want = quarters(4 * qx, 4 * qy);
      for (int shift : {0, 8, 16})
        EXPECT_NEAR((got >> shift) & 0xFF, (want >> shift) & 0xFF, 12) << "quarter " << qx << "," << qy;
    }
}

// A picture of one pixel tiled over a whole screen: every pixel covered, in a time that does not
// grow with the number of tiles (one call per tile took seconds under Wine).
TEST(BackgroundPainting, TinyTiledPictureCoversTheScreenQuickly) {
  PictureBytes bytes = Dib24(1, 1, [](int, int) { return 0x0000FF00u; });
  lading::DibView picture = ViewOf(bytes);
  Canvas canvas(1024, 768, 0);
  ASSERT_TRUE(canvas.ready());
  DWORD begin = GetTickCount();
  lading::DrawBackgroundPicture(canvas.dc(), picture, {0, 0, 1024, 768}, lading::TilePicture, true);
  DWORD elapsed = GetTickCount() - begin;
  for (int x : {0, 1, 511, 512, 1023})
    for (int y : {0, 383, 767}) EXPECT_EQ(canvas.At(x, y), 0x0000FF00u) << x << "," << y;
  EXPECT_LT(elapsed, 1000u);
}

// A title style record: shadow colour, text colour, alignment, then a LOGFONTA.
PictureBytes TitleStyle(COLORREF shadow, COLORREF text, uint32_t alignment) {
  PictureBytes style;
  PutLittleEndian(style, shadow, 4);
  PutLittleEndian(style, text, 4);
  PutLittleEndian(style, alignment, 4);
  LOGFONTA font = {};
  font.lfHeight = -48;
  font.lfWeight = FW_BOLD;
  strcpy(font.lfFaceName, "Arial");
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&font);
  style.insert(style.end(), bytes, bytes + sizeof font);
  return style;
}

// Counts the pixels of `colour` in the columns from `left` to `right` of the top 80 rows.
int CountColour(const Canvas& canvas, COLORREF colour, int left, int right) {
  int n = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = left; x < right; ++x) n += canvas.At(x, y) == colour;
  return n;
}

TEST(BackgroundPainting, TitleWithItsShadowLeftOrRight) {
  const COLORREF shadow = 0x00202020, text = 0x0000FFFF;
  struct Case {
    const char* name;
    uint32_t alignment;
    bool onLeft;
  } cases[] = {{"left", 0, true}, {"right", 1, false}};
  for (const Case& c : cases) {
    Canvas canvas(600, 100, 0x00FF0000);
    ASSERT_TRUE(canvas.ready());
    PictureBytes style = TitleStyle(shadow, text, c.alignment);
    lading::DrawTitle(canvas.dc(), "Setup", style.data(), 600, 100);
    int textLeft = CountColour(canvas, text, 0, 300), textRight = CountColour(canvas, text, 300, 600);
    int shadowSeen = CountColour(canvas, shadow, 0, 600);
    EXPECT_GT(c.onLeft ? textLeft : textRight, 50) << c.name;
    EXPECT_EQ(c.onLeft ? textRight : textLeft, 0) << c.name;
    EXPECT_GT(shadowSeen, 20) << c.name << ": the shadow shows below and right of the text";
    // The background shows through: the title is drawn without a box behind it.
    EXPECT_EQ(canvas.At(c.onLeft ? 590 : 2, 50), 0x00FF0000u) << c.name;
  }
  Canvas untouched(100, 100, 0x00FF0000);
  PictureBytes style = TitleStyle(shadow, text, 0);
  lading::DrawTitle(untouched.dc(), "", style.data(), 100, 100);
  lading::DrawTitle(untouched.dc(), "Setup", nullptr, 100, 100);
  EXPECT_EQ(CountColour(untouched, 0x00FF0000, 0, 100), 8000) << "no text or no style: nothing drawn";
}

TEST(PanelPainting, PictureWithSunkenFrameAndEtchedLine) {
  const COLORREF panel = 0x00C0C0C0, red = 0x000000FF;
  PictureBytes bytes = Dib24(20, 10, [](int, int) { return 0x000000FFu; });
  lading::DibView picture = ViewOf(bytes);
  Canvas canvas(200, 100, panel);
  ASSERT_TRUE(canvas.ready());
  const lading::Box box = {5, 5, 25, 15};
  const lading::Box line = lading::SideLineBox(200, 100);
  lading::PaintPanel(canvas.dc(), &picture, box, &line, panel, true);
  const struct {
    const char* name;
    int x, y;
    COLORREF colour;
  } cases[] = {
      {"picture inside its frame", 10, 10, red},
      {"frame top, dark", 10, 5, 0x00606060},
      {"frame left, dark", 5, 10, 0x00606060},
      {"frame bottom, light", 10, 14, 0x00FFFFFF},
      {"frame right, light", 24, 10, 0x00FFFFFF},
      {"beside the picture: panel", 26, 10, panel},
      {"line: dark column", 198, 50, 0x00606060},
      {"line: light column", 199, 50, 0x00FFFFFF},
      {"left of the line: panel", 197, 50, panel},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas.At(c.x, c.y), c.colour) << c.name;

  Canvas plain(200, 100, panel);
  lading::PaintPanel(plain.dc(), &picture, box, nullptr, panel, false);
  EXPECT_EQ(plain.At(10, 5), red) << "no frame asked for: the picture's own edge";
  EXPECT_EQ(plain.At(199, 50), panel) << "no line asked for";
}

// The palette of an 8-bit picture: its colour table, black past its end, the static colours
// entries kept from collapsing and, on a palette display, taken from the system palette.
TEST(PanelPainting, PaletteFromAnEightBitPictureAndTheChoiceOfPalette) {
  PictureBytes indexed = Dib8(2, 2, {0x00112233, 0x00445566, 0x00778899}, [](int x, int) {
    return static_cast<uint8_t>(x);
  });
  lading::DibView picture = ViewOf(indexed);
  HDC screen = GetDC(nullptr);
  const bool paletteDisplay = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) == 8 &&
                              (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
  HPALETTE palette = static_cast<HPALETTE>(lading::PaletteFromDib(screen, picture));
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[256], system[256];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
  GetSystemPaletteEntries(screen, 0, 256, system);
  auto same = [](const PALETTEENTRY& e, COLORREF c) {
    return RGB(e.peRed, e.peGreen, e.peBlue) == c;
  };
  if (paletteDisplay) {
    for (int i : {0, 1, 9, 246, 255})
      EXPECT_TRUE(same(entries[i], RGB(system[i].peRed, system[i].peGreen, system[i].peBlue))) << i;
  } else {
    EXPECT_TRUE(same(entries[0], 0x00112233));
    EXPECT_TRUE(same(entries[2], 0x00778899));
    EXPECT_EQ(entries[1].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(entries[250].peFlags, PC_NOCOLLAPSE);
    EXPECT_TRUE(same(entries[3], 0)) << "past the colour table: black";
  }
  EXPECT_TRUE(same(entries[100], 0)) << "past the colour table: black";
  EXPECT_EQ(entries[100].peFlags, 0);
  DeleteObject(palette);

  PictureBytes rgb = Dib24(2, 2, [](int, int) { return 0u; });
  lading::DibView deep = ViewOf(rgb);
  EXPECT_EQ(lading::PaletteFromDib(screen, deep), nullptr) << "a 24-bit picture has no palette";
  // A palette is chosen only on a palette display: there the 24-bit picture gets the halftone
  // palette.
  for (const lading::DibView* p : {&picture, &deep}) {
    lading::ChosenPalette chosen = lading::ChoosePalette(screen, nullptr, p);
    EXPECT_EQ(chosen.palette != nullptr, !!(GetDeviceCaps(screen, BITSPIXEL) <= 8));
    lading::ReleasePalette(screen, nullptr, chosen);
  }
  ReleaseDC(nullptr, screen);
}

// The paint time of a 1024 x 768 gradient into a bitmap like the screen's, as the main window
// composes it, and its copy to a window covering the screen (which goes away afterwards, so
// that nothing of it stays on the screen for later tests).
TEST(BackgroundPainting, FullScreenGradientPaintTime) {
  HWND cover = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(cover, nullptr);
  HDC screen = GetDC(cover);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const lading::Box client = {0, 0, 1024, 768};
  for (bool rowByRow : {false, true}) {
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    const int rounds = 5;
    QueryPerformanceCounter(&begin);
    for (int i = 0; i < rounds; ++i) {
      lading::FillBackground(memory, {lading::GradientBackground, kTop, kBottom, rowByRow}, client, client);
      BitBlt(screen, 0, 0, 1024, 768, memory, 0, 0, SRCCOPY);
    }
    GdiFlush();
    QueryPerformanceCounter(&end);
    double ms = 1000.0 * static_cast<double>(end.QuadPart - begin.QuadPart) / frequency.QuadPart / rounds;
    printf("1024 x 768 gradient, %s, %d bits per pixel: %.1f ms per paint\n",
           rowByRow ? "one row at a time" : "dithered bands", GetDeviceCaps(screen, BITSPIXEL), ms);
    RecordProperty(rowByRow ? "rows_ms" : "bands_ms", static_cast<int>(ms));
    EXPECT_LT(ms, 1000.0) << "a full-screen paint must not be visibly slow";
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(cover, screen);
  DestroyWindow(cover);
}

// ---- A real setup program's panels and background, read back from the screen --------------

constexpr COLORREF kBannerRed = 0x000000C0, kSideGreen = 0x0000A000, kSideBlue = 0x00A00000;
constexpr COLORREF kBannerColour = 0x00FFFFFF, kSideColour = 0x00804000;

// What the screen shows of `window`'s client area, copied once into a canvas.
std::unique_ptr<Canvas> Capture(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  auto canvas = std::make_unique<Canvas>(r.right, r.bottom, 0);
  HDC screen = GetDC(nullptr);
  BitBlt(canvas->dc(), 0, 0, r.right, r.bottom, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return canvas;
}

// A display of more than 256 colours: solid colours show as they are.
bool Deep() {
  HDC screen = GetDC(nullptr);
  bool deep = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) > 8;
  ReleaseDC(nullptr, screen);
  return deep;
}

// Saves the screen as Windows reads it back, as `name`.bmp beside the tests: on a palette
// display the X server's own picture of it does not go through the colours Wine realized.
void SaveScreen(const std::string& name) {
  auto screen = Capture(GetDesktopWindow());
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  PictureBytes rows = Dib24(width, height, [&](int x, int y) { return screen->At(x, y); });
  PictureBytes file = BmpFile(rows);
  HANDLE out = CreateFileA((ProgramFolder() + name + ".bmp").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr));
  CloseHandle(out);
}

class WizardPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("painting");
    look_ = WizardLook();
    shape_.folder = folder_ + "installed";
    shape_.uninstaller = false;
    shape_.settings = &look_;
    shape_.pageSequence = {0, 3};
    shape_.sections = WizardTexts();
  }
  // Page bitmaps: 1 a 24-bit red banner picture, 2 an 8-bit side picture (green over blue),
  // 3 a damaged picture (bit count 3).
  void AddPageBitmaps() {
    PictureBytes banner = Dib24(40, 30, [](int, int) { return kBannerRed; });
    PictureBytes side = Dib8(100, 120, {kSideGreen, kSideBlue}, [](int, int y) {
      return static_cast<uint8_t>(y < 60 ? 0 : 1);
    });
    PictureBytes damaged = DibHeader({4, 4, 3});
    damaged.resize(damaged.size() + 64, 0x55);
    shape_.records.push_back({lading::PageBitmapsChunk,
                              lading::writer::EncodePageBitmaps({banner, side, damaged})});
  }
  // Starts the setup program, waits for its first page, takes screenshot `name` and returns
  // the side panel (the frame's child at its top left).
  HWND StartAtSidePanel(WizardDriver& d, const std::string& name) {
    if (!d.Start(WriteSetupProgram(shape_, folder_)) || !d.WaitForWizard()) return nullptr;
    WizardDriver::Screenshot(name);
    POINT inside = {2, 2};
    return ChildWindowFromPointEx(d.Frame(), inside, CWP_SKIPINVISIBLE);
  }
  // Presses Next and returns the banner of the page that follows.
  HWND NextPageBanner(WizardDriver& d) {
    HWND page = d.PageDialog();
    if (!d.Press(1) || !d.WaitForPageChange(page)) return nullptr;
    return d.Banner();
  }
  std::string folder_;
  lading::writer::SetupSettings look_;
  TestPackage shape_;
};

void EndWizard(WizardDriver& d) {
  ASSERT_TRUE(d.Press(2));
  EXPECT_EQ(d.WaitForMessageBox(), "Do you want to cancel the setup?");
  ASSERT_TRUE(d.Answer(6));
  EXPECT_EQ(d.WaitForMessageBox(), "The setup was cancelled.");
  ASSERT_TRUE(d.Answer(1));
  EXPECT_EQ(d.WaitForExit(), 0u);
}

TEST_F(WizardPaintingTest, BannerAndSideBitmapsWithFramesAndLines) {
  AddPageBitmaps();
  look_.pages[0]->sideBitmap = 2;
  look_.pages[0]->flags |= lading::SideBitmapCentred | lading::SideBitmapSunken;
  look_.pages[3]->bannerBitmap = 1;
  look_.pages[3]->flags |= lading::BannerBitmapCentred | lading::BannerBitmapRight |
                           lading::BannerBitmapSunken;
  // The title and subtitle end left of the picture: their own background would cover it.
  for (auto& control : look_.pages[3]->bannerControls) control.right = 400;
  WizardDriver d;
  HWND side = StartAtSidePanel(d, "painting_side_bitmap");
  ASSERT_NE(side, nullptr);
  RECT r;
  GetClientRect(side, &r);
  // The side panel is 164 x 314: the 100 x 120 picture centred at (32, 97).
  const int sx = (r.right - 100) / 2, sy = (r.bottom - 120) / 2;
  const COLORREF sideDark = (kSideColour >> 1) & 0x7F7F7F;
  const struct {
    const char* name;
    int x, y;
    COLORREF colour;
  } sideCases[] = {
      {"upper half of the picture", sx + 50, sy + 30, kSideGreen},
      {"lower half of the picture", sx + 50, sy + 90, kSideBlue},
      {"frame top, dark", sx + 50, sy, sideDark},
      {"frame bottom, light", sx + 50, sy + 119, 0x00FFFFFF},
      {"panel colour around it", sx - 5, sy + 30, kSideColour},
      {"line along the right edge, dark", r.right - 2, 10, sideDark},
      {"line along the right edge, light", r.right - 1, 10, 0x00FFFFFF},
  };
  auto shown = Capture(side);
  for (const auto& c : sideCases) EXPECT_EQ(shown->At(c.x, c.y), c.colour) << c.name;

  HWND banner = NextPageBanner(d);
  ASSERT_NE(banner, nullptr);
  WizardDriver::Screenshot("painting_banner_bitmap");
  GetClientRect(banner, &r);
  // The 40 x 30 picture centred in the 58-row banner: 14 rows above, 14 columns to the right.
  const int bx = r.right - 40 - 14, by = 14;
  const struct {
    const char* name;
    int x, y;
    COLORREF colour;
  } bannerCases[] = {
      {"inside the picture", bx + 20, by + 15, kBannerRed},
      {"frame left, dark: the banner colour halved", bx, by + 15, (kBannerColour >> 1) & 0x7F7F7F},
      {"right margin: banner colour", r.right - 5, by + 15, kBannerColour},
      {"line along the bottom, dark", 10, r.bottom - 2, (kBannerColour >> 1) & 0x7F7F7F},
      {"line along the bottom, light", 10, r.bottom - 1, 0x00FFFFFF},
  };
  shown = Capture(banner);
  for (const auto& c : bannerCases) EXPECT_EQ(shown->At(c.x, c.y), c.colour) << c.name;
  EndWizard(d);
}

TEST_F(WizardPaintingTest, DamagedOrMissingPicturesAreLeftOut) {
  AddPageBitmaps();
  look_.pages[0]->sideBitmap = 3;   // bit count 3
  look_.pages[3]->bannerBitmap = 9;  // past the count
  WizardDriver d;
  HWND side = StartAtSidePanel(d, "painting_damaged_side_bitmap");
  ASSERT_NE(side, nullptr);
  // Where the pictures would be, the panels show their own colour, as far from them.
  auto shown = Capture(side);
  for (int y : {0, 1, 3}) EXPECT_EQ(shown->At(1, y), shown->At(60, 200)) << "row " << y;
  if (Deep()) EXPECT_EQ(shown->At(1, 1), kSideColour);
  HWND banner = NextPageBanner(d);
  ASSERT_NE(banner, nullptr);
  Sleep(500);
  shown = Capture(banner);
  EXPECT_EQ(shown->At(2, 2), shown->At(200, 50));
  if (Deep()) EXPECT_EQ(shown->At(2, 2), kBannerColour);
  EndWizard(d);
}

// The full-screen background: gradient, a picture in the bottom-right corner and the title.
// On a display of 256 colours or fewer the gradient is drawn row by row with a palette.
TEST_F(WizardPaintingTest, FullScreenGradientWithPictureAndTitle) {
  look_.flags = lading::FullScreenMode | lading::GradientBackground | lading::AlignPictureRight |
                lading::AlignPictureBottom;
  look_.colour1 = kTop;
  look_.colour2 = kBottom;
  // An 8-bit picture whose 256 colours run from the top colour to the bottom colour: on a
  // palette display they become the palette, and the gradient is drawn in them.
  std::vector<uint32_t> table;
  for (uint32_t i = 0; i < 256; ++i) table.push_back(RGB(255 - i, 128 - i * 96 / 255, i * 96 / 255));
  PictureBytes picture = Dib8(64, 48, table, [](int x, int) {
    return static_cast<uint8_t>(x < 32 ? 100 : 200);
  });
  shape_.records.push_back({lading::ScreenSizesChunk, lading::writer::EncodeScreenSizes({{1024, 768}})});
  shape_.records.push_back({lading::BackgroundBitmapChunk, BmpFile(picture)});
  shape_.records.push_back({lading::BackgroundTitleChunk, lading::writer::EncodeText("Lading Painting")});
  shape_.records.push_back({lading::TitleStyleChunk, TitleStyle(0x00000000, 0x00FFFFFF, 0)});
  WizardDriver d;
  ASSERT_TRUE(d.Start(WriteSetupProgram(shape_, folder_)));
  ASSERT_TRUE(d.WaitForWizard());
  const bool deep = Deep();
  WizardDriver::Screenshot(deep ? "painting_full_screen_gradient" : "painting_full_screen_256_colours");
  if (!deep) SaveScreen("painting_full_screen_256_colours");
  RECT r;
  GetClientRect(d.MainWindow(), &r);
  const int height = r.bottom;
  auto shown = Capture(d.MainWindow());
  if (deep) {
    // Left of the frame, below the title: the dithered bands exactly.
    for (int y : {200, 201, 333, 600, 700})
      for (int x : {40, 41, 47}) EXPECT_EQ(shown->At(x, y), BandPixel(kTop, kBottom, x, y, height)) << x << "," << y;
    EXPECT_EQ(shown->At(r.right - 60, r.bottom - 10), table[100]) << "picture, left half";
    EXPECT_EQ(shown->At(r.right - 10, r.bottom - 10), table[200]) << "picture, right half";
  } else {
    // A palette display shows the gradient in the colours it has, dithered: averaged over a
    // block it still runs from the top colour's orange to the bottom colour's dark blue.
    auto average = [&](int top, int shift) {
      int sum = 0;
      for (int y = top; y < top + 16; ++y)
        for (int x = 20; x < 36; ++x) sum += (shown->At(x, y) >> shift) & 0xFF;
      return sum / 256;
    };
    const int red = 0, blue = 16;
    EXPECT_GT(average(100, red), average(height - 40, red) + 40);
    EXPECT_GT(average(height - 40, blue), average(100, blue) + 20);
    EXPECT_NE(shown->At(r.right - 60, r.bottom - 10), shown->At(r.right - 10, r.bottom - 10))
        << "both halves of the picture";
  }
  // The title in white at the top left, its black shadow beside it.
  int white = 0, black = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 200; ++x) {
      COLORREF c = shown->At(x, y);
      white += c == 0x00FFFFFF;
      black += c == 0;
    }
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);
  EndWizard(d);
}

}  // namespace
