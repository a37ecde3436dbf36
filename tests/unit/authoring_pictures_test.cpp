// Pictures that lading puts into a package: PNG and BMP files become the DIBs the engine
// draws (24 bits, or 8 bits with the system's static colours kept in their entries),
// damaged or absurd files are refused naming file and key, and the full-screen background
// (pictures per screen size, placement, title and its style) lands where the engine reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "builder/build_package.h"
#include "builder/packed_dib.h"
#include "builder/page_pictures.h"
#include "builder/palette_reduction.h"
#include "builder/picture_file.h"
#include "cli/commands.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "package_test_support.h"
#include "project/project_file.h"
#include "reader/background_reader.h"
#include "reader/setup_reader.h"
#include "reader/wizard_layout_reader.h"
#include "stand_in_build_inputs.h"
#include "writer/small_records.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::authoring::BuildError;
using lading::authoring::Project;
using lading::authoring::ProjectError;
using lading::authoring::ProjectResult;
using lading::authoring::RgbPicture;

void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A PNG or BMP file of `channels` bytes per pixel, rows top first.
Bytes PngOf(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
  Bytes out;
  EXPECT_TRUE(stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels));
  return out;
}
Bytes BmpOf(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
  Bytes out;
  EXPECT_TRUE(stbi_write_bmp_to_func(Append, &out, width, height, channels, pixels.data()));
  return out;
}

// The 3 x 2 fixture: red, green, blue over grey, white, a dark orange.
const std::vector<uint8_t> kSixPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 200, 100, 10};

uint32_t U32At(const Bytes& b, size_t at) { return lading::writer::GetU32(b, at); }

struct DibHeader {
  int32_t width, height;
  uint16_t bits;
  uint32_t compression, coloursUsed;
};
DibHeader HeaderOf(const Bytes& dib) {
  return {static_cast<int32_t>(U32At(dib, 4)), static_cast<int32_t>(U32At(dib, 8)),
          static_cast<uint16_t>(U32At(dib, 12) >> 16), U32At(dib, 16), U32At(dib, 32)};
}

// Red, green, blue of pixel (x, y), y from the top, of a 24-bit or 8-bit packed DIB.
std::array<int, 3> PixelAt(const Bytes& dib, int32_t x, int32_t y) {
  DibHeader h = HeaderOf(dib);
  uint32_t colours = h.bits == 8 ? (h.coloursUsed ? h.coloursUsed : 256) : 0;
  uint32_t stride = ((static_cast<uint32_t>(h.width) * h.bits + 31) / 32) * 4;
  size_t row = 40 + 4 * colours + static_cast<size_t>(stride) * (h.height - 1 - y);
  if (h.bits == 24) {
    const uint8_t* p = &dib.at(row + 3 * x);
    return {p[2], p[1], p[0]};
  }
  const uint8_t* quad = &dib.at(40 + 4 * dib.at(row + x));
  return {quad[2], quad[1], quad[0]};
}

TEST(PictureFiles, PngBecomesABottomUpTrueColourDib) {
  Bytes dib = lading::authoring::PackedDibOfPictureFile(PngOf(3, 2, 3, kSixPixels), 0);
  DibHeader h = HeaderOf(dib);
  EXPECT_EQ(U32At(dib, 0), 40u);
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, 2) << "bottom-up";
  EXPECT_EQ(h.bits, 24);
  EXPECT_EQ(h.compression, 0u);
  ASSERT_EQ(dib.size(), 40u + 2 * 12) << "rows of 9 bytes padded to 12";
  // The bottom row comes first, each pixel blue, green, red.
  EXPECT_EQ(Bytes(dib.begin() + 40, dib.begin() + 52), (Bytes{128, 128, 128, 255, 255, 255, 10, 100, 200, 0, 0, 0}));
  EXPECT_EQ(Bytes(dib.begin() + 52, dib.end()), (Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

// Every kind of file ends as a DIB with the fixture's pixels: PNG with and without alpha, a
// 24-bit BMP kept as it is, a 32-bit BMP decoded.
TEST(PictureFiles, EveryKindGivesTheSamePixels) {
  std::vector<uint8_t> opaque;
  for (size_t i = 0; i < kSixPixels.size(); i += 3) opaque.insert(opaque.end(), {kSixPixels[i], kSixPixels[i + 1], kSixPixels[i + 2], 255});
  struct Case {
    const char* what;
    Bytes file;
    uint16_t bits;
  };
  const Case cases[] = {
      {"PNG, RGB", PngOf(3, 2, 3, kSixPixels), 24},
      {"PNG, RGBA", PngOf(3, 2, 4, opaque), 24},
      {"BMP, 24 bits", BmpOf(3, 2, 3, kSixPixels), 24},
      {"BMP, 32 bits", BmpOf(3, 2, 4, opaque), 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes dib = lading::authoring::PackedDibOfPictureFile(c.file, 0x00FF00FF);
    EXPECT_EQ(HeaderOf(dib).bits, c.bits);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const uint8_t* want = &kSixPixels[3 * (y * 3 + x)];
        EXPECT_EQ(PixelAt(dib, x, y), (std::array<int, 3>{want[0], want[1], want[2]})) << x << "," << y;
      }
  }
}

// Transparent pixels take the colour the engine paints around the picture.
TEST(PictureFiles, TransparencyIsLaidOnTheGround) {
  struct Case {
    uint8_t alpha;
    std::array<int, 3> expected;  // white over a ground of #204060
  };
  const Case cases[] = {{255, {255, 255, 255}}, {0, {0x20, 0x40, 0x60}}, {128, {144, 160, 176}}};
  for (const Case& c : cases) {
    Bytes dib = lading::authoring::PackedDibOfPictureFile(PngOf(1, 1, 4, {255, 255, 255, c.alpha}), 0x00604020);
    EXPECT_EQ(PixelAt(dib, 0, 0), c.expected) << int(c.alpha);
  }
}

// A PNG whose header claims `width` x `height`, with the rest of a tiny file behind it.
Bytes PngClaiming(uint32_t width, uint32_t height) {
  Bytes png = PngOf(1, 1, 3, {1, 2, 3});
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureFiles, DamagedUnknownAndHugeFilesAreRefused) {
  Bytes png = PngOf(3, 2, 3, kSixPixels);
  Bytes hugeBmp = BmpOf(1, 1, 3, {1, 2, 3});
  lading::writer::SetU32(hugeBmp, 18, 100000);  // biWidth
  Bytes tallTopDownBmp = BmpOf(1, 1, 3, {1, 2, 3});
  lading::writer::SetU32(tallTopDownBmp, 22, static_cast<uint32_t>(-5000));
  struct Case {
    const char* what;
    Bytes file;
    const char* words;
  };
  const Case cases[] = {
      {"empty", {}, "not a .bmp or .png"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a .bmp or .png"},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a .bmp or .png"},
      {"PNG cut in its pixels", Bytes(png.begin(), png.end() - 20), "damaged"},
      {"PNG cut after its signature", Bytes(png.begin(), png.begin() + 10), "damaged"},
      {"PNG of 100000 x 10", PngClaiming(100000, 10), "100000 x 10 pixels"},
      {"PNG of 10 x 4097", PngClaiming(10, 4097), "at most 4096 x 4096"},
      {"PNG of 0 x 10", PngClaiming(0, 10), "0 x 10 pixels"},
      {"BMP 100000 wide", hugeBmp, "100000 x 1 pixels"},
      {"BMP 5000 high, top-down", tallTopDownBmp, "1 x 5000 pixels"},
      {"BMP cut", Bytes(hugeBmp.begin(), hugeBmp.begin() + 20), "damaged"},
  };
  for (const Case& c : cases) {
    try {
      lading::authoring::PackedDibOfPictureFile(c.file, 0);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A DIB's pixels survive a round through PixelsOfDib for each depth the engine draws.
TEST(PictureFiles, PixelsOfDibReadsEveryDepth) {
  RgbPicture picture{3, 2, kSixPixels};
  Bytes dib24 = lading::authoring::TrueColourDib(picture);
  EXPECT_EQ(lading::authoring::PixelsOfDib(dib24).rgb, kSixPixels);
  // 4 bits per pixel with 3 colours, rows of 2 pixels: (2, 0) over (1, 5); index 5 lies past
  // the table and reads as colour 0, as Windows draws it.
  Bytes dib4(40, 0);
  lading::writer::SetU32(dib4, 0, 40);
  lading::writer::SetU32(dib4, 4, 2);
  lading::writer::SetU32(dib4, 8, 2);
  lading::writer::SetU32(dib4, 12, 1 | (4 << 16));
  lading::writer::SetU32(dib4, 32, 3);
  dib4.insert(dib4.end(), {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0});
  dib4.insert(dib4.end(), {0x15, 0, 0, 0, 0x20, 0, 0, 0});  // bottom row first
  EXPECT_EQ(lading::authoring::PixelsOfDib(dib4).rgb,
            (std::vector<uint8_t>{90, 80, 70, 30, 20, 10, 60, 50, 40, 30, 20, 10}));
  Bytes cut(dib4.begin(), dib4.end() - 1);
  EXPECT_THROW(lading::authoring::PixelsOfDib(cut), std::invalid_argument);
}

// Per channel, the largest and the mean difference between a picture and its 8-bit form.
struct Error {
  int largest = 0;
  double mean = 0;
};
Error Difference(const RgbPicture& picture, const Bytes& dib8) {
  Error e;
  int64_t sum = 0;
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x) {
      std::array<int, 3> got = PixelAt(dib8, x, y);
      for (int ch = 0; ch < 3; ++ch) {
        int d = std::abs(got[ch] - picture.rgb[3 * (static_cast<size_t>(y) * picture.width + x) + ch]);
        e.largest = std::max(e.largest, d);
        sum += d;
      }
    }
  e.mean = static_cast<double>(sum) / (3.0 * picture.width * picture.height);
  return e;
}

TEST(EightBitPictures, StaticColoursKeepTheirEntriesAndFewColoursStayExact) {
  RgbPicture picture{3, 2, kSixPixels};
  Bytes dib = lading::authoring::EightBitDib(picture);
  DibHeader h = HeaderOf(dib);
  EXPECT_EQ(h.bits, 8);
  EXPECT_EQ(h.coloursUsed, 256u) << "the engine takes 256 entries for its palette";
  ASSERT_EQ(dib.size(), 40u + 1024 + 2 * 4);
  for (size_t i = 0; i < 20; ++i) {
    size_t entry = i < 10 ? i : 236 + i;
    uint32_t c = lading::authoring::kStaticColours[i];
    EXPECT_EQ((Bytes(dib.begin() + 40 + 4 * entry, dib.begin() + 44 + 4 * entry)),
              (Bytes{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0}))
        << "entry " << entry;
  }
  EXPECT_EQ(Difference(picture, dib).largest, 0);
  // Red, green, blue, grey and white are static colours and take their entries; the orange
  // takes one of the picture's own.
  const uint8_t* rows = &dib[40 + 1024];  // bottom row first, 4 bytes each
  EXPECT_EQ((Bytes(rows + 4, rows + 7)), (Bytes{249, 250, 252}));
  EXPECT_EQ(rows[0], 248);
  EXPECT_EQ(rows[1], 255);
  EXPECT_TRUE(rows[2] >= 10 && rows[2] < 246) << int(rows[2]);
}

// Smooth pictures with far more than 236 colours: the palette follows them closely.
TEST(EightBitPictures, GradientsKeepTheirColoursClosely) {
  struct Case {
    const char* what;
    RgbPicture picture;
    int largest;
    double mean;
  };
  auto diagonal = [] {
    RgbPicture p{200, 120, {}};
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x)
        p.rgb.insert(p.rgb.end(), {static_cast<uint8_t>(x * 255 / 199), static_cast<uint8_t>(y * 255 / 119),
                                   static_cast<uint8_t>(160 - (x + y) / 4)});
    return p;
  };
  const Case cases[] = {
      {"the generated side picture",
       lading::authoring::PixelsOfDib(lading::authoring::SidePicture(164, 314, 0x0097572B, 'W')), 4, 0.1},
      // A palette spread evenly over the colour cube (6 x 6 x 6) misses by up to 25 and by 12 on
      // average here; 236 colours placed along the picture's own plane do far better.
      {"a two-way gradient of 24000 colours", diagonal(), 14, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<uint32_t> distinct;
    for (size_t i = 0; i < c.picture.rgb.size(); i += 3)
      distinct.insert((c.picture.rgb[i] << 16) | (c.picture.rgb[i + 1] << 8) | c.picture.rgb[i + 2]);
    EXPECT_GT(distinct.size(), 236u) << "the case needs more colours than the palette has";
    Error e = Difference(c.picture, lading::authoring::EightBitDib(c.picture));
    EXPECT_LE(e.largest, c.largest);
    EXPECT_LE(e.mean, c.mean);
  }
}

TEST(EightBitPictures, SameBytesEveryTime) {
  RgbPicture p = lading::authoring::PixelsOfDib(lading::authoring::SidePicture(80, 120, 0x00336699, 'Q'));
  EXPECT_EQ(lading::authoring::EightBitDib(p), lading::authoring::EightBitDib(p));
}

const char kHead[] = "[product]\nname = \"Pictures\"\n[[files]]\nsource = \"files/a.txt\"\n";  // 4 lines

class PicturesBuildTest : public PackageTest {
 protected:
  ProjectResult ReadResult(const std::string& toml) {
    fs::create_directories(folder_ + "/files");
    std::ofstream(folder_ + "/files/a.txt") << "alpha";
    return lading::authoring::ReadProjectText(toml, folder_ + "/lading.toml");
  }
  Project Read(const std::string& toml) {
    ProjectResult r = ReadResult(toml);
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->Describe();
    return std::get<Project>(r);
  }
  // Builds, writes the setup program and reads it back as `lading inspect` does.
  lading::reader::SetupImage Build(const std::string& toml) {
    lading::writer::SetupFile setup = lading::authoring::BuildSetup(Read(toml), StandInBuildInputs(), nullptr);
    WriteWholeFile(setupPath_, setup.setup);
    return lading::reader::ReadSetup(setupPath_);
  }
  void WritePicture(const std::string& name, const Bytes& file) { WriteWholeFile(folder_ + "/" + name, file); }
  // A picture `width` x `height` of one colour.
  Bytes Plain(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
    return PngOf(width, height, 3, pixels);
  }
};

TEST_F(PicturesBuildTest, PanelPicturesTakeTheLooksDepth) {
  WritePicture("side.png", Plain(120, 200, 10, 120, 90));
  struct Case {
    const char* look;
    uint16_t sideBits, bannerBits;
    int32_t sideWidth;
  };
  const Case cases[] = {
      {"", 24, 24, 164},
      {"picture_bits = 8\n", 8, 8, 164},
      {"side_picture = \"side.png\"\n", 24, 24, 120},
      {"side_picture = \"side.png\"\npicture_bits = 8\n", 8, 8, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    lading::reader::SetupImage setup = Build(std::string(kHead) + "[look]\n" + c.look);
    std::vector<lading::reader::BitmapInfo> bitmaps = lading::reader::ReadPageBitmaps(setup.pageBitmaps);
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].bits, c.sideBits);
    EXPECT_EQ(bitmaps[0].width, c.sideWidth);
    EXPECT_EQ(bitmaps[1].bits, c.bannerBits);
    // The engine's loader takes them, and an 8-bit side picture keeps the static colours.
    ASSERT_TRUE(lading::LoadPackage());
    const uint8_t* record = lading::gState.pageBitmaps;
    ASSERT_NE(record, nullptr);
    const uint8_t* side = record + lading::ReadU32(record + 4);
    if (c.sideBits == 8) {
      EXPECT_EQ(lading::ReadU32(side + 32), 256u);
      EXPECT_EQ(lading::ReadU32(side + 40 + 4 * 255), 0x00FFFFFFu) << "white at entry 255";
      EXPECT_EQ(lading::ReadU32(side + 40 + 4 * 1), 0x00800000u) << "dark red (blue, green, red, 0) at entry 1";
    }
    lading::FreePackage();
  }
}

TEST_F(PicturesBuildTest, BackgroundLandsWhereTheEngineReadsIt) {
  WritePicture("back-800.png", Plain(800, 600, 0, 0, 80));
  WritePicture("back-small.png", Plain(400, 300, 0, 80, 0));
  lading::reader::SetupImage setup = Build(std::string(kHead) + R"([look]
full_screen = true
full_screen_maximised = true
background_colour = "#102030"
background_gradient_colour = "#000000"
background_picture_place = "bottom-right"
background_pictures = ["back-800.png", { file = "back-small.png", screen = "1024x768" }]
[look.background_title]
text = "{product} 2.0"
font = "Georgia"
size = 30
italic = false
colour = "#FFEE00"
shadow_colour = "#202020"
align = "right"
)");
  // The record ids in the package's order: the sizes before the pictures they count.
  std::vector<uint16_t> ids;
  for (const lading::reader::RecordInfo& r : setup.records)
    if (r.id == lading::ScreenSizesChunk || r.id == lading::BackgroundBitmapChunk ||
        r.id == lading::BackgroundTitleChunk || r.id == lading::TitleStyleChunk)
      ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{lading::ScreenSizesChunk, lading::BackgroundBitmapChunk,
                                        lading::BackgroundBitmapChunk, lading::BackgroundTitleChunk,
                                        lading::TitleStyleChunk}));
  uint32_t flags = U32At(setup.settings, lading::kSettingsFlagsAt);
  EXPECT_EQ(flags, lading::FullScreenMode | lading::BackgroundCaption | lading::GradientBackground |
                       lading::BackgroundMaximised | lading::AlignPictureRight | lading::AlignPictureBottom);
  EXPECT_EQ(U32At(setup.settings, lading::kSettingsColour1At), 0x00302010u);

  ASSERT_EQ(setup.screenSizes.size(), 4u + 2 * 8);
  EXPECT_EQ(U32At(setup.screenSizes, lading::kScreenSizeCountAt), 2u);
  EXPECT_EQ(U32At(setup.screenSizes, lading::kScreenSizesAt), 800u) << "the picture's own size";
  EXPECT_EQ(U32At(setup.screenSizes, lading::kScreenSizesAt + 4), 600u);
  EXPECT_EQ(U32At(setup.screenSizes, lading::kScreenSizesAt + 8), 1024u) << "the size it names";
  EXPECT_EQ(U32At(setup.screenSizes, lading::kScreenSizesAt + 12), 768u);
  // Whole .bmp files: the pixels start where the file header says.
  ASSERT_EQ(setup.backgroundPictures.size(), 2u);
  const Bytes& bmp = setup.backgroundPictures[1];
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32At(bmp, 2), bmp.size());
  EXPECT_EQ(U32At(bmp, 10), 54u);
  EXPECT_EQ(U32At(bmp, 14 + 4), 400u);
  EXPECT_EQ(bmp[54 + 1], 80) << "green, stored blue, green, red";

  EXPECT_EQ(setup.backgroundTitle, (Bytes{'P', 'i', 'c', 't', 'u', 'r', 'e', 's', ' ', '2', '.', '0', 0}));
  const Bytes& style = setup.titleStyle;
  ASSERT_EQ(style.size(), lading::kTitleStyleSize);
  EXPECT_EQ(U32At(style, lading::kTitleShadowColourAt), 0x00202020u);
  EXPECT_EQ(U32At(style, lading::kTitleTextColourAt), 0x0000EEFFu);
  EXPECT_EQ(U32At(style, lading::kTitleAlignmentAt), 1u);
  EXPECT_EQ(static_cast<int32_t>(U32At(style, lading::kTitleFontAt)), -40) << "30 points at 96 dpi";
  EXPECT_EQ(U32At(style, lading::kTitleFontAt + 16), 700u) << "bold";
  EXPECT_EQ(style[lading::kTitleFontAt + 20], 0) << "not italic";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&style[lading::kTitleFontAt + 28])), "Georgia");

  // The engine's loader on a 1024 x 768 screen takes the picture named for it.
  ASSERT_TRUE(lading::LoadPackage());
  ASSERT_NE(lading::gState.backgroundBitmap, nullptr);
  EXPECT_EQ(lading::gState.backgroundBitmapSize, bmp.size());
  EXPECT_TRUE(std::equal(bmp.begin(), bmp.end(), lading::gState.backgroundBitmap));
  ASSERT_NE(lading::gState.backgroundTitle, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(lading::gState.backgroundTitle), "Pictures 2.0");
  EXPECT_EQ(lading::gState.titleStyleSize, lading::kTitleStyleSize);
}

// What full-screen mode writes without pictures or with an empty title, and that window mode
// writes none of it.
TEST_F(PicturesBuildTest, BackgroundRecordsFollowTheMode) {
  WritePicture("back.png", Plain(640, 480, 1, 2, 3));
  struct Case {
    const char* look;
    size_t pictures;
    const char* title;  // nullptr: no title records
    uint32_t place;
  };
  const uint32_t centre = lading::CentrePictureHorizontally | lading::CentrePictureVertically;
  const Case cases[] = {
      {"full_screen = true\n", 0, "Pictures", 0},
      // The title is written in the code page of the first language (1252 for English); an
      // empty {version} takes its space with it.
      {"full_screen = true\n[look.background_title]\ntext = \"Caf\xC3\xA9 {version}\"\n", 0, "Caf\xE9", 0},
      {"full_screen = true\nbackground_pictures = [\"back.png\"]\n", 1, "Pictures", centre},
      {"full_screen = true\nbackground_pictures = [\"back.png\"]\nbackground_picture_place = \"tile\"\n"
       "[look.background_title]\ntext = \"\"\n",
       1, nullptr, lading::TilePicture},
      {"full_screen = true\nbackground_pictures = [\"back.png\"]\nbackground_picture_place = \"stretch\"\n", 1,
       "Pictures", lading::StretchPicture},
      {"background_pictures = [\"back.png\"]\n", 0, nullptr, 0},
  };
  const uint32_t placeBits = lading::StretchPicture | lading::TilePicture | lading::CentrePictureHorizontally |
                             lading::AlignPictureRight | lading::CentrePictureVertically | lading::AlignPictureBottom;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    lading::reader::SetupImage setup = Build(std::string(kHead) + "[look]\n" + c.look);
    EXPECT_EQ(setup.backgroundPictures.size(), c.pictures);
    EXPECT_EQ(setup.screenSizes.empty(), c.pictures == 0);
    EXPECT_EQ(U32At(setup.settings, lading::kSettingsFlagsAt) & placeBits, c.place);
    lading::reader::BackgroundInfo b = lading::reader::ReadBackground(setup);
    EXPECT_EQ(b.title, c.title ? c.title : "");
    EXPECT_EQ(b.hasTitleStyle, c.title != nullptr);
    if (c.title) {
      EXPECT_EQ(b.fontFace, "Times New Roman");
      EXPECT_TRUE(b.italic);
      EXPECT_EQ(b.textColour, 0x00FFFFFFu);
    }
  }
}

// inspect reads setup programs from anywhere: a damaged background record is reported, never
// read past.
TEST(BackgroundReader, DamagedRecordsAreReported) {
  auto good = [] {
    lading::reader::SetupImage s;
    s.screenSizes = lading::writer::EncodeScreenSizes({{640, 480}});
    s.backgroundPictures.push_back(lading::authoring::BmpFileOfDib(lading::authoring::TrueColourDib({1, 1, {1, 2, 3}})));
    s.backgroundTitle = {'T', 0};
    s.titleStyle = Bytes(lading::kTitleStyleSize, 0);
    return s;
  };
  EXPECT_EQ(lading::reader::ReadBackground(good()).pictures.size(), 1u);
  struct Case {
    const char* what;
    void (*damage)(lading::reader::SetupImage&);
  };
  const Case cases[] = {
      {"count past the record", [](lading::reader::SetupImage& s) { s.screenSizes[0] = 3; }},
      {"sizes record cut", [](lading::reader::SetupImage& s) { s.screenSizes.resize(2); }},
      {"a picture more than sizes", [](lading::reader::SetupImage& s) { s.backgroundPictures.push_back({}); }},
      {"pictures without sizes", [](lading::reader::SetupImage& s) { s.screenSizes.clear(); }},
      {"picture not a .bmp", [](lading::reader::SetupImage& s) { s.backgroundPictures[0][0] = 'X'; }},
      {"picture cut", [](lading::reader::SetupImage& s) { s.backgroundPictures[0].resize(30); }},
      {"title without terminator", [](lading::reader::SetupImage& s) { s.backgroundTitle = {'T'}; }},
      {"title style cut", [](lading::reader::SetupImage& s) { s.titleStyle.resize(lading::kTitleStyleSize - 1); }},
  };
  for (const Case& c : cases) {
    lading::reader::SetupImage s = good();
    c.damage(s);
    EXPECT_THROW(lading::reader::ReadBackground(s), lading::reader::ReadError) << c.what;
  }
}

// A picture file that cannot be used stops the build with its key, its file and its line.
TEST_F(PicturesBuildTest, UnusablePicturesStopTheBuild) {
  Bytes png = PngOf(3, 2, 3, kSixPixels);
  WritePicture("cut.png", Bytes(png.begin(), png.end() - 20));
  WritePicture("huge.png", PngClaiming(5000, 5000));
  WritePicture("note.png", {'n', 'o', 't', 'e'});
  struct Case {
    const char* look;
    const char* words;
  };
  const Case cases[] = {
      {"side_picture = \"cut.png\"\n", "look.side_picture: "},
      {"banner_picture = \"note.png\"\n", "look.banner_picture: "},
      {"full_screen = true\nbackground_pictures = [\"huge.png\"]\n", "look.background_pictures[0]: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    Project p = Read(std::string(kHead) + "[look]\n" + c.look);
    try {
      lading::authoring::BuildSetup(p, StandInBuildInputs(), nullptr);
      ADD_FAILURE() << "built";
    } catch (const BuildError& e) {
      std::string message = e.what();
      EXPECT_GE(e.line, 6);
      EXPECT_NE(message.find(c.words), std::string::npos) << message;
      EXPECT_NE(message.find(folder_), std::string::npos) << "names the file: " << message;
    }
  }
}

TEST_F(PicturesBuildTest, InspectShowsTheBackground) {
  WritePicture("back.png", Plain(640, 480, 1, 2, 3));
  Build(std::string(kHead) + "[look]\nfull_screen = true\npicture_bits = 8\nbackground_pictures = [\"back.png\"]\n"
        "background_picture_place = \"bottom\"\n[look.background_title]\nsize = 24\nalign = \"right\"\n");
  lading::cli::ReadOptions options;
  options.setupPath = setupPath_;
  testing::internal::CaptureStdout();
  EXPECT_EQ(lading::cli::RunInspect(options), 0);
  std::string listing = testing::internal::GetCapturedStdout();
  for (const char* line : {"background    for 640 x 480: picture 640 x 480, 8 bits per pixel, bottom",
                           "title         \"Pictures\"",
                           "title style   Times New Roman 32 px bold italic, colour #FFFFFF, shadow #000000, right"})
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
}

}  // namespace
}  // namespace lading_test
