// The arithmetic of the wizard's painting: checked pictures, the gradient ramp and its dither
// bands, palettes from colour tables, and where pictures, frames and lines go.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/package_format.h"
#include "picture_fixture.h"
#include "wizard/painting/dib.h"
#include "wizard/painting/gradient.h"
#include "wizard/painting/palette.h"
#include "wizard/painting/placement.h"

namespace {

using lading::Box;
using lading::DibView;
using lading_test::DibHeader;
using lading_test::DibHeaderFields;
using lading_test::PictureBytes;

// DibHeader gives only a header, so the zero bytes stand for the colour table and the rows each
// case needs.
PictureBytes Padded(PictureBytes bytes, size_t extra) {
  bytes.resize(bytes.size() + extra, 0);
  return bytes;
}

// Sizes traced from the cases: a 1-bit 32×2 picture needs an 8-byte table and two 4-byte rows,
// which is 8 + 8; a 4-bit 8×1 picture needs 64 bytes of table and one 4-byte row. The header
// fields read as width, height, bits, colour count, header size, planes and compression. A refused
// side is 16385, one past 16384. A colour count of 0x40000001 times 4 is 0x100000004, which wraps
// to 4 in 32 bits.
TEST(DibValidation, AcceptsWholePicturesAndRefusesDamagedOnes) {
  auto grey = [](int, int) { return 0x808080u; };
  PictureBytes rgb = lading_test::Dib24(3, 2, grey);  // rows of 9 bytes padded to 12
  PictureBytes indexed = lading_test::Dib8(5, 3, {0x0000FF, 0x00FF00}, [](int x, int) {
    return static_cast<uint8_t>(x & 1);
  });
  struct Case {
    const char* name;
    PictureBytes bytes;
    bool valid;
    uint32_t colourCount;
  } cases[] = {
      {"24-bit picture, rows padded to four bytes", rgb, true, 0},
      {"8-bit picture with a two-colour table", indexed, true, 2},
      {"1-bit picture with the implied two colours", Padded(DibHeader({32, 2, 1}), 8 + 8), true, 2},
      {"4-bit picture with the implied sixteen colours", Padded(DibHeader({8, 1, 4}), 64 + 4), true, 16},
      {"32-bit picture", Padded(DibHeader({2, 2, 32}), 16), true, 0},
      {"16-bit picture", Padded(DibHeader({2, 2, 16}), 8), true, 0},
      {"24-bit picture with a colour table for palette displays", Padded(DibHeader({1, 1, 24, 3}), 12 + 4), true, 3},
      {"empty record", {}, false, 0},
      {"truncated header", PictureBytes(rgb.begin(), rgb.begin() + 39), false, 0},
      {"truncated rows", PictureBytes(rgb.begin(), rgb.end() - 1), false, 0},
      {"old 12-byte core header", Padded(DibHeader({1, 1, 24, 0, 12}), 4), false, 0},
      {"version 5 header", Padded(DibHeader({1, 1, 24, 0, 124}), 200), false, 0},
      {"width 0", Padded(DibHeader({0, 1, 24}), 4), false, 0},
      {"negative width", Padded(DibHeader({-1, 1, 24}), 4), false, 0},
      {"negative height (rows top first)", Padded(DibHeader({1, -1, 24}), 4), false, 0},
      {"most negative height", Padded(DibHeader({1, INT32_MIN, 24}), 4), false, 0},
      {"huge dimensions, few bytes", Padded(DibHeader({100000, 100000, 24}), 64), false, 0},
      {"width one past the largest side", Padded(DibHeader({16385, 1, 8}), 1024 + 16400), false, 0},
      {"height one past the largest side", Padded(DibHeader({1, 16385, 8}), 1024 + 4 * 16385), false, 0},
      {"largest sides, rows past the record", Padded(DibHeader({16384, 16384, 32}), 4096), false, 0},
      {"bit count 3", Padded(DibHeader({1, 1, 3}), 64), false, 0},
      {"bit count 0", Padded(DibHeader({1, 1, 0}), 64), false, 0},
      {"two planes", Padded(DibHeader({1, 1, 24, 0, 40, 2}), 4), false, 0},
      {"run-length compressed", Padded(DibHeader({1, 1, 8, 0, 40, 1, 1}), 1024 + 4), false, 0},
      {"bit fields", Padded(DibHeader({1, 1, 32, 0, 40, 1, 3}), 12 + 4), false, 0},
      {"implied 256 colours past the record", Padded(DibHeader({1, 1, 8}), 4 * 2 + 4), false, 0},
      {"declared colour count past the record", Padded(DibHeader({1, 1, 24, 1000}), 64), false, 0},
      {"colour count above the bit count allows", Padded(DibHeader({1, 1, 4, 17}), 17 * 4 + 4), false, 0},
      {"colour count above 256", Padded(DibHeader({1, 1, 24, 257}), 257 * 4 + 4), false, 0},
      {"colour count that wraps the table size", Padded(DibHeader({1, 1, 24, 0x40000001}), 64), false, 0},
  };
  for (const Case& c : cases) {
    DibView view = {};
    view.width = 7;  // a refusal clears what it was given
    bool valid = lading::ValidateDib(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &view);
    EXPECT_EQ(valid, c.valid) << c.name;
    if (!valid) {
      EXPECT_EQ(view.info, nullptr) << c.name;
      EXPECT_EQ(view.width, 0) << c.name;
      continue;
    }
    EXPECT_EQ(view.colourCount, c.colourCount) << c.name;
    // The pixel bits follow the 40-byte header and four bytes for each table entry: the two-colour
    // picture's bits start at byte 48.
    EXPECT_EQ(view.bits, c.bytes.data() + 40 + 4 * c.colourCount) << c.name;
  }
  // With a valid picture, the view keeps its size, its bit count and a pointer to the start of the
  // header.
  DibView view;
  ASSERT_TRUE(lading::ValidateDib(indexed.data(), static_cast<uint32_t>(indexed.size()), &view));
  EXPECT_EQ(view.width, 5);
  EXPECT_EQ(view.height, 3);
  EXPECT_EQ(view.bitCount, 8u);
  EXPECT_EQ(view.info, indexed.data());
}

// With clrUsed 0, a picture of 8 bits or fewer implies 2^bits entries, and 16, 24 and 32 bits
// imply none; a nonzero clrUsed is taken as given, even for 24 bits.
TEST(DibValidation, ColourTableSizeRule) {
  struct Case {
    uint32_t bitCount, clrUsed, entries;
  } cases[] = {{1, 0, 2},  {4, 0, 16}, {8, 0, 256}, {16, 0, 0}, {24, 0, 0},
               {32, 0, 0}, {8, 5, 5},  {4, 3, 3},   {24, 3, 3}, {1, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(lading::ColourTableEntries(c.bitCount, c.clrUsed), c.entries)
        << c.bitCount << " bits, clrUsed " << c.clrUsed;
}

// Page bitmaps record: u32 count, the offsets, then the pictures.
PictureBytes PageBitmapsRecord(const std::vector<PictureBytes>& pictures, uint32_t count,
                               std::vector<uint32_t> offsets = {}) {
  // The count is written as passed and need not match the pictures, so a record can claim more
  // pictures than it holds.
  PictureBytes out;
  lading_test::PutLittleEndian(out, count, 4);
  // Two pictures put the first at 4 + 4 × 2 = 12, and each later one straight after the one before
  // it.
  uint32_t at = 4 + 4 * static_cast<uint32_t>(pictures.size());
  // Offsets passed by the caller are written as they are, which lets a case point a picture
  // outside the record.
  bool given = !offsets.empty();
  for (const PictureBytes& p : pictures) {
    if (!given) offsets.push_back(at);
    at += static_cast<uint32_t>(p.size());
  }
  for (uint32_t o : offsets) lading_test::PutLittleEndian(out, o, 4);
  for (const PictureBytes& p : pictures) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Pictures are numbered from 1. The damaged one has bit count 3, which ValidateDib refuses.
TEST(DibValidation, PageBitmapsByNumber) {
  PictureBytes small = lading_test::Dib24(2, 2, [](int, int) { return 0xFF0000u; });
  PictureBytes damaged = Padded(DibHeader({1, 1, 3}), 4);
  PictureBytes record = PageBitmapsRecord({small, damaged}, 2);
  // Dropping the damaged picture plus one more byte cuts the last byte of the first picture.
  PictureBytes truncated(record.begin(), record.end() - static_cast<long>(damaged.size()) - 1);
  PictureBytes countPastOffsets = PageBitmapsRecord({small}, 5);
  // The last picture's record ends where the whole record ends: a picture that claims more
  // rows than remain is refused.
  struct Case {
    const char* name;
    const PictureBytes* record;
    uint32_t number;
    bool found;
  } cases[] = {
      {"number 0 means none", &record, 0, false},
      {"first picture", &record, 1, true},
      {"damaged second picture", &record, 2, false},
      {"number past the count", &record, 3, false},
      {"first picture cut at the record's end", &truncated, 1, false},
      {"count larger than the offsets the record holds", &countPastOffsets, 2, false},
      {"count larger than the offsets, first picture", &countPastOffsets, 1, true},
  };
  for (const Case& c : cases) {
    DibView view;
    EXPECT_EQ(lading::PageBitmap(c.record->data(), static_cast<uint32_t>(c.record->size()),
                                 c.number, &view),
              c.found)
        << c.name;
  }
  DibView view;
  EXPECT_FALSE(lading::PageBitmap(nullptr, 0, 1, &view)) << "no record in the package";
  PictureBytes offsetOutside = PageBitmapsRecord({small}, 1, {0x7FFFFFFF});
  EXPECT_FALSE(lading::PageBitmap(offsetOutside.data(), static_cast<uint32_t>(offsetOutside.size()), 1, &view));
}

// A BMP file's picture starts after its 14-byte file header, so info points at file + 14.
TEST(DibValidation, BackgroundPictureIsTheDibOfABmpFile) {
  PictureBytes dib = lading_test::Dib24(4, 2, [](int, int) { return 0x00FF00u; });
  PictureBytes file = lading_test::BmpFile(dib);
  DibView view;
  ASSERT_TRUE(lading::BmpFilePicture(file.data(), static_cast<uint32_t>(file.size()), &view));
  EXPECT_EQ(view.info, file.data() + 14);
  EXPECT_EQ(view.width, 4);
  EXPECT_FALSE(lading::BmpFilePicture(file.data(), 13, &view)) << "shorter than its file header";
  EXPECT_FALSE(lading::BmpFilePicture(file.data(), 14 + 40, &view)) << "header without rows";
  EXPECT_FALSE(lading::BmpFilePicture(nullptr, 0, &view));
}

// The cases fit start + (end − start) × row² / height² for each channel, with the quotient
// truncated toward zero: 255 − 63 = 192 at row 50 of 100. Row 4999 of 5000 gives 4999² × 255 =
// 6372450255, more than 32 bits hold, and still yields 254.
TEST(GradientRamp, QuadraticPerChannelTruncated) {
  struct Case {
    const char* name;
    uint32_t start, end;
    int32_t row, height;
    uint32_t colour;
  } cases[] = {
      {"red falling, top row", 0x0000FF, 0, 0, 100, 0x0000FF},
      {"red falling, middle: 2500 x 255 / 10000 truncated", 0x0000FF, 0, 50, 100, 192},
      {"red falling, last row", 0x0000FF, 0, 99, 100, 6},
      {"rising channel truncates downwards", 0, 0x0000FF, 50, 100, 63},
      {"the height itself reaches the end colour", 0x102030, 0xF0E0D0, 100, 100, 0xF0E0D0},
      {"each channel on its own", 0x00FF00, 0xFF0000, 50, 100, 0x3FC000},
      {"equal colours stay", 0x123456, 0x123456, 37, 768, 0x123456},
      {"a tall area does not overflow", 0, 0x0000FF, 4999, 5000, 254},
      {"the highest byte of a colour is not part of it", 0x01000000, 0x010000FF, 100, 100, 0xFF},
      {"no height: the start colour", 0x0000FF, 0, 5, 0, 0x0000FF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lading::RampColour(c.start, c.end, c.row, c.height), c.colour) << c.name;
}

// Colour i is the ramp at row bandTop + 8i, capped at the height: a band at 80 in 100 rows uses
// rows 80, 88 and 96, and then 100 in place of 104.
TEST(GradientRamp, BandsTakeEveryEighthRowUpToTheHeight) {
  struct Case {
    const char* name;
    int32_t bandTop, height;
    int32_t rows[8];
  } cases[] = {
      {"first band", 0, 100, {0, 8, 16, 24, 32, 40, 48, 56}},
      {"band near the bottom stops at the height", 80, 100, {80, 88, 96, 100, 100, 100, 100, 100}},
      {"last band", 96, 100, {96, 100, 100, 100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    uint32_t colours[8];
    lading::BandColours(0x0000FF, 0xFF0000, c.bandTop, c.height, colours);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(colours[i], lading::RampColour(0x0000FF, 0xFF0000, c.rows[i], c.height))
          << c.name << ", colour " << i;
  }
}

// The colours differ in every channel from one index to the next, so a wrong pick or a wrong byte
// order shows. Pixel p stores colours[DitherIndex(p)] as blue (bits 16–23), green, then red: pixel
// 1 takes colour 3 and so holds 0x03, 0x06, 0x09.
TEST(GradientRamp, BandPatternFollowsTheDitherMatrixInStorageOrder) {
  const uint32_t colours[8] = {0x000000, 0x010203, 0x020406, 0x030609,
                               0x04080C, 0x050A0F, 0x060C12, 0x070E15};
  uint8_t pixels[8 * 8 * 3];
  lading::FillBandPattern(colours, pixels);
  struct Case {
    uint32_t pixel, colour;
  } cases[] = {{0, 0}, {1, 3}, {7, 6}, {8, 7}, {15, 1}, {23, 0}, {27, 5}, {36, 6}, {56, 5}, {63, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(lading::DitherIndex(c.pixel), c.colour) << "pixel " << c.pixel;
    uint32_t colour = colours[c.colour];
    EXPECT_EQ(pixels[3 * c.pixel], static_cast<uint8_t>(colour >> 16)) << "blue of " << c.pixel;
    EXPECT_EQ(pixels[3 * c.pixel + 1], static_cast<uint8_t>(colour >> 8)) << "green of " << c.pixel;
    EXPECT_EQ(pixels[3 * c.pixel + 2], static_cast<uint8_t>(colour)) << "red of " << c.pixel;
  }
  // Every colour of the band appears: none of the eight rows of the ramp is lost.
  int uses[8] = {};
  // All 64 cells of the 8×8 pattern are counted.
  for (uint32_t k = 0; k < 64; ++k) ++uses[lading::DitherIndex(k)];
  for (int i = 0; i < 8; ++i) EXPECT_GT(uses[i], 0) << "colour " << i;
}

// The displays fit planes × bits of at most 8: 4 × 1 needs a palette, while 3 × 8 = 24 needs none.
TEST(Palettes, PaletteDisplaysAndEntriesFromTheColourTable) {
  struct Display {
    int32_t planes, bits;
    bool palette;
  } displays[] = {{1, 8, true}, {1, 4, true}, {4, 1, true}, {1, 1, true},
                  {1, 16, false}, {1, 24, false}, {1, 32, false}, {3, 8, false}};
  for (const Display& d : displays)
    EXPECT_EQ(lading::DisplayNeedsPalette(d.planes, d.bits), d.palette) << d.planes << " x " << d.bits;

  PictureBytes indexed = lading_test::Dib8(1, 1, {0x0000FF, 0x00FF00, 0xFF0000}, [](int, int) {
    return uint8_t{0};
  });
  DibView view;
  ASSERT_TRUE(lading::ValidateDib(indexed.data(), static_cast<uint32_t>(indexed.size()), &view));
  uint8_t entries[256 * 4];
  // The 0xEE fill shows that all 256 entries are written, including those past the three-colour
  // table.
  memset(entries, 0xEE, sizeof entries);
  ASSERT_TRUE(lading::PaletteEntriesOf(view, entries));
  // Entries are red, green, blue, flags; table colour 0x0000FF comes out as red 255. Indices 0–9
  // and 246–255 carry flags 4, and 10–245 carry 0; entries past the table are black.
  struct Entry {
    int index;
    uint8_t red, green, blue, flags;
  } expected[] = {{0, 255, 0, 0, 4},   {1, 0, 255, 0, 4},    {2, 0, 0, 255, 4},
                  {3, 0, 0, 0, 4},     {9, 0, 0, 0, 4},      {10, 0, 0, 0, 0},
                  {245, 0, 0, 0, 0},   {246, 0, 0, 0, 4},    {255, 0, 0, 0, 4}};
  for (const Entry& e : expected) {
    const uint8_t* p = entries + 4 * e.index;
    EXPECT_EQ(p[0], e.red) << "entry " << e.index;
    EXPECT_EQ(p[1], e.green) << "entry " << e.index;
    EXPECT_EQ(p[2], e.blue) << "entry " << e.index;
    EXPECT_EQ(p[3], e.flags) << "entry " << e.index;
  }
  PictureBytes rgb = lading_test::Dib24(1, 1, [](int, int) { return 0u; });
  ASSERT_TRUE(lading::ValidateDib(rgb.data(), static_cast<uint32_t>(rgb.size()), &view));
  EXPECT_FALSE(lading::PaletteEntriesOf(view, entries)) << "only 8-bit pictures bring a palette";
}

// Compares all four edges, so that a mismatch names the case.
bool SameBox(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 200×100 picture on 1024×768: centred x is (1024 − 200) / 2 = 412, right is 824, centred y is
// 334, bottom is 668; right and bottom win over centring.
TEST(PicturePlacement, BackgroundPictureForEveryAlignmentFlag) {
  const Box screen = {0, 0, 1024, 768};
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t x, y;
  } cases[] = {
      {"top left", 0, 0, 0},
      {"centred horizontally", lading::CentrePictureHorizontally, 412, 0},
      {"right", lading::AlignPictureRight, 824, 0},
      {"right wins over centred", lading::CentrePictureHorizontally | lading::AlignPictureRight, 824, 0},
      {"centred vertically", lading::CentrePictureVertically, 0, 334},
      {"bottom", lading::AlignPictureBottom, 0, 668},
      {"bottom wins over centred", lading::CentrePictureVertically | lading::AlignPictureBottom, 0, 668},
      {"centred both ways", lading::CentrePictureHorizontally | lading::CentrePictureVertically, 412, 334},
      {"bottom right", lading::AlignPictureRight | lading::AlignPictureBottom, 824, 668},
      {"other flags do not move it", lading::GradientBackground | lading::FullScreenMode, 0, 0},
  };
  for (const Case& c : cases) {
    lading::Corner at = lading::PlaceBackgroundPicture(c.flags, screen, 200, 100);
    EXPECT_EQ(at.x, c.x) << c.name;
    EXPECT_EQ(at.y, c.y) << c.name;
  }
  lading::Corner wide = lading::PlaceBackgroundPicture(lading::CentrePictureHorizontally |
                                                           lading::CentrePictureVertically,
                                                       screen, 1224, 868);
  EXPECT_EQ(wide.x, -100) << "a picture larger than the screen is centred over it";
  EXPECT_EQ(wide.y, -50);
}

// A centred banner takes (clientHeight − height) / 2 as its top and also as its left margin: (61 −
// 40) / 2 truncates to 10. A negative margin is kept on top but not on the side. Right alignment
// subtracts the margin as well: 400 − 50 − 10 = 340. A side bitmap's box is clipped to the panel
// unless it is centred.
TEST(PicturePlacement, BannerAndSideBitmaps) {
  struct Case {
    const char* name;
    bool banner;
    uint32_t flags;
    int32_t clientWidth, clientHeight, width, height;
    Box box;
  } cases[] = {
      {"banner at the top left", true, 0, 400, 60, 50, 40, {0, 0, 50, 40}},
      {"banner centred: the margin on the left too", true, lading::BannerBitmapCentred, 400, 60, 50, 40, {10, 10, 60, 50}},
      {"banner centred, odd margin truncated", true, lading::BannerBitmapCentred, 400, 61, 50, 40, {10, 10, 60, 50}},
      {"banner taller than the panel: no side margin", true, lading::BannerBitmapCentred, 400, 60, 50, 80, {0, -10, 50, 70}},
      {"banner right", true, lading::BannerBitmapRight, 400, 60, 50, 40, {350, 0, 400, 40}},
      {"banner right and centred keeps the margin", true, lading::BannerBitmapRight | lading::BannerBitmapCentred, 400, 60, 50, 40, {340, 10, 390, 50}},
      {"side at the top left", false, 0, 164, 300, 100, 200, {0, 0, 100, 200}},
      {"side larger than the panel: its box clipped", false, 0, 164, 300, 200, 400, {0, 0, 164, 300}},
      {"side centred", false, lading::SideBitmapCentred, 164, 300, 100, 200, {32, 50, 132, 250}},
      {"side centred and larger: unclipped", false, lading::SideBitmapCentred, 164, 300, 200, 400, {-18, -50, 182, 350}},
      {"banner flags do not move the side bitmap", false, lading::BannerBitmapRight | lading::BannerBitmapCentred, 164, 300, 100, 200, {0, 0, 100, 200}},
  };
  for (const Case& c : cases) {
    Box box = c.banner ? lading::PlaceBannerBitmap(c.flags, c.clientWidth, c.clientHeight, c.width, c.height)
                       : lading::PlaceSideBitmap(c.flags, c.clientWidth, c.clientHeight, c.width, c.height);
    EXPECT_TRUE(SameBox(box, c.box)) << c.name << ": " << box.left << "," << box.top << ","
                                     << box.right << "," << box.bottom;
  }
}

// Dark halves each channel, so 0x00FF8001 becomes 0x7F4000, and light is white; kSystemColour
// takes the two system colours that are passed in.
TEST(PanelLines, ColoursAndStripsOfFramesAndEtchedLines) {
  struct ColourCase {
    uint32_t panel, dark, light;
  } colourCases[] = {{0xC0C0C0, 0x606060, 0xFFFFFF},
                     {0x00FF8001, 0x7F4000, 0xFFFFFF},
                     {0, 0, 0xFFFFFF},
                     {lading::kSystemColour, 0x808080, 0xF0F0F0}};
  for (const ColourCase& c : colourCases) {
    lading::LineColours lc = lading::LineColoursOf(c.panel, 0x808080, 0xF0F0F0);
    EXPECT_EQ(lc.dark, c.dark) << std::hex << c.panel;
    EXPECT_EQ(lc.light, c.light) << std::hex << c.panel;
  }

  // Dark is 1 and light is 2, so each strip's colour field shows which one it took.
  const lading::LineColours colours = {1, 2};
  struct StripCase {
    const char* name;
    lading::Strip got, expected;
  };
  lading::Strip frame[4];
  // For the box 10,20–110,70, the dark top and left stop one pixel short of the far edges, and the
  // light bottom and right run at y 69 and x 109.
  lading::SunkenFrameStrips(Box{10, 20, 110, 70}, colours, frame);
  lading::Strip column[2], row[2];
  // The side line fills the panel's last two columns, 162 and 163 of 164; the banner line fills
  // rows 56 and 57 of 58, and the button bar line fills rows 0 and 1.
  lading::EtchedLineStrips(lading::SideLineBox(164, 300), colours, column);
  lading::EtchedLineStrips(lading::BannerLineBox(336, 58), colours, row);
  lading::Strip bar[2];
  lading::EtchedLineStrips(lading::ButtonBarLineBox(500), colours, bar);
  StripCase cases[] = {
      {"frame top, dark, one short of the right", frame[0], {10, 20, 99, 1, 1}},
      {"frame left, dark, one short of the bottom", frame[1], {10, 20, 1, 49, 1}},
      {"frame bottom, light", frame[2], {10, 69, 100, 1, 2}},
      {"frame right, light", frame[3], {109, 20, 1, 50, 2}},
      {"side line, dark column", column[0], {162, 0, 1, 300, 1}},
      {"side line, light column", column[1], {163, 0, 1, 300, 2}},
      {"banner line, dark row", row[0], {0, 56, 336, 1, 1}},
      {"banner line, light row", row[1], {0, 57, 336, 1, 2}},
      {"button bar line, dark row", bar[0], {0, 0, 500, 1, 1}},
      {"button bar line, light row", bar[1], {0, 1, 500, 1, 2}},
  };
  for (const StripCase& c : cases) {
    EXPECT_EQ(c.got.x, c.expected.x) << c.name;
    EXPECT_EQ(c.got.y, c.expected.y) << c.name;
    EXPECT_EQ(c.got.width, c.expected.width) << c.name;
    EXPECT_EQ(c.got.height, c.expected.height) << c.name;
    EXPECT_EQ(c.got.colour, c.expected.colour) << c.name;
  }
}

}  // namespace
