/*
 * Draws the fallback panel pictures: a canvas is filled with a vertical gradient of the product's
 * colour, the initial is drawn over it from a stroke path, and the result becomes a 24-bit packed
 * DIB. A glyph's path is flattened into line segments in thousandths of the letter's height,
 * scaled to positions in 1/256 pixel, and each pixel near the letter takes ink by its distance to
 * the closest segment. Angles use a sine table scaled by 65536 and square roots are taken on
 * integers, so no step relies on floating point.
 */
#include "builder/page_pictures.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "builder/packed_dib.h"
#include "formats/package_format.h"

namespace lading::authoring {
namespace {

using writer::Bytes;

// Everything is computed in integers: lading on Linux and lading.exe (whose i686 build keeps
// floating-point intermediates at 80 bits) must write the same bytes for the same project.

struct Colour {
  int r = 0, g = 0, b = 0;  // 0 to 255
};

// A COLORREF keeps red in its low byte and blue in its third.
Colour FromColourRef(uint32_t c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// a + (b - a) * num / den for each channel.
Colour Mix(const Colour& a, const Colour& b, int64_t num, int64_t den) {
  // Division truncates toward zero: a = 100, b = 0, num 32, den 100 gives 100 + (-3200) / 100 =
  // 68.
  auto mix = [&](int x, int y) { return static_cast<int>(x + (static_cast<int64_t>(y) - x) * num / den); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};

// Pixels of a picture, top row first.
struct Canvas {
  int32_t width, height;
  std::vector<Colour> pixels;
  Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  // No bounds check: callers keep x and y inside width and height.
  Colour& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The letters are drawn as strokes of a simple sans-serif: each glyph is a path on a grid one
// unit high (y grows downwards), made of moves ("M x,y"), lines ("L x,y") and elliptic arcs
// ("A cx,cy,rx,ry,from,to" in whole degrees, 0 = right, 90 = down) that continue the stroke.
struct Glyph {
  char letter;
  // The box width used for centring; 'I' has 0, its one stroke lying on the box's left edge.
  int width;  // thousandths of the letter's height
  const char* path;
};

// Only capital letters and digits: FindGlyph finds nothing else, so no other character is drawn.
const Glyph kGlyphs[] = {
    {'A', 720, "M0,1 L.36,0 L.72,1 M.14,.64 L.58,.64"},
    {'B', 620, "M0,1 L0,0 L.32,0 A.32,.25,.25,.25,-90,90 L0,.5 M.32,.5 A.32,.75,.28,.25,-90,90 L0,1"},
    {'C', 700, "A.4,.5,.4,.5,-40,-320"},
    {'D', 680, "M0,0 L0,1 L.26,1 A.26,.5,.42,.5,90,-90 L0,0"},
    {'E', 560, "M.56,0 L0,0 L0,1 L.56,1 M0,.5 L.46,.5"},
    {'F', 540, "M.54,0 L0,0 L0,1 M0,.5 L.44,.5"},
    {'G', 740, "A.4,.5,.4,.5,-40,-360 L.8,.56 L.46,.56"},
    {'H', 640, "M0,0 L0,1 M.64,0 L.64,1 M0,.5 L.64,.5"},
    {'I', 0, "M0,0 L0,1"},
    {'J', 460, "M.46,0 L.46,.7 A.23,.7,.23,.3,0,160"},
    {'K', 620, "M0,0 L0,1 M.62,0 L0,.62 M.22,.42 L.64,1"},
    {'L', 520, "M0,0 L0,1 L.52,1"},
    {'M', 820, "M0,1 L0,0 L.41,.72 L.82,0 L.82,1"},
    {'N', 660, "M0,1 L0,0 L.66,1 L.66,0"},
    {'O', 820, "A.41,.5,.41,.5,0,360"},
    {'P', 600, "M0,1 L0,0 L.32,0 A.32,.27,.28,.27,-90,90 L0,.54"},
    {'Q', 820, "A.41,.5,.41,.5,0,360 M.52,.72 L.84,1.04"},
    {'R', 620, "M0,1 L0,0 L.32,0 A.32,.26,.27,.26,-90,90 L0,.52 M.3,.52 L.62,1"},
    {'S', 600, "A.3,.26,.28,.24,-20,-270 A.3,.75,.3,.25,-90,160"},
    {'T', 640, "M0,0 L.64,0 M.32,0 L.32,1"},
    {'U', 640, "M0,0 L0,.68 A.32,.68,.32,.32,180,0 L.64,0"},
    {'V', 720, "M0,0 L.36,1 L.72,0"},
    {'W', 980, "M0,0 L.22,1 L.49,.28 L.76,1 L.98,0"},
    {'X', 660, "M0,0 L.66,1 M.66,0 L0,1"},
    {'Y', 680, "M0,0 L.34,.5 L.68,0 M.34,.5 L.34,1"},
    {'Z', 620, "M0,0 L.62,0 L0,1 L.62,1"},
    {'0', 620, "A.31,.5,.31,.5,0,360"},
    {'1', 360, "M0,.2 L.3,0 L.3,1"},
    {'2', 600, "A.3,.28,.29,.28,-165,20 L0,1 L.62,1"},
    {'3', 580, "A.28,.25,.27,.25,-160,90 A.28,.75,.3,.25,-90,160"},
    {'4', 660, "M.5,1 L.5,0 L0,.7 L.66,.7"},
    {'5', 600, "M.56,0 L.08,0 L.04,.45 A.3,.68,.3,.32,-125,155"},
    {'6', 620, "A.31,.7,.31,.3,0,360 M0,.7 L0,.45 A.33,.45,.33,.45,180,290"},
    {'7', 600, "M0,0 L.6,0 L.2,1"},
    {'8', 600, "A.3,.25,.25,.25,90,450 A.3,.74,.3,.26,-90,270"},
    {'9', 620, "A.31,.3,.31,.3,0,360 M.62,.3 L.62,.55 A.29,.55,.33,.45,0,110"},
};

// sin of 0 to 90 degrees times 65536.
constexpr int32_t kSine[91] = {
    0,     1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626,
    14742, 15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697,
    28729, 29753, 30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348,
    41243, 42126, 42995, 43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931,
    51643, 52339, 53020, 53684, 54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903,
    59396, 59870, 60326, 60764, 61183, 61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856,
    64104, 64332, 64540, 64729, 64898, 65048, 65177, 65287, 65376, 65446, 65496, 65526, 65536};

int64_t Sine(int64_t degrees) {
  // Brings any angle into 0 to 359, so -40 becomes 320.
  int64_t d = ((degrees % 360) + 360) % 360;
  if (d <= 90) return kSine[d];
  if (d <= 180) return kSine[180 - d];
  if (d <= 270) return -kSine[d - 180];
  return -kSine[360 - d];
}
// cos(a) = sin(a + 90).
int64_t Cosine(int64_t degrees) { return Sine(degrees + 90); }

// A decimal such as "-.5", ".36", "1.04" or "450", in thousandths.
int64_t ReadThousandths(const char*& p) {
  bool negative = *p == '-';
  if (negative) ++p;
  int64_t whole = 0, fraction = 0, scale = 1000;
  while (*p >= '0' && *p <= '9') whole = whole * 10 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      // Each fraction digit counts a tenth as much: ".36" gives 300 + 60 = 360, "1.04" gives 1000
      // + 0 + 40 = 1040; digits past the third add nothing once scale reaches 0.
      scale /= 10;
      fraction += (*p++ - '0') * scale;
    }
  }
  int64_t v = whole * 1000 + fraction;
  return negative ? -v : v;
}

struct Point {
  int64_t x, y;
};
struct Segment {
  Point a, b;
};

// The glyph's strokes as line segments, in thousandths of the letter's height.
std::vector<Segment> Flatten(const Glyph& glyph) {
  std::vector<Segment> out;
  bool pen = false;
  Point at{0, 0};
  auto lineTo = [&](Point next) {
    if (pen) out.push_back({at, next});
    at = next;
    pen = true;
  };
  for (const char* p = glyph.path; *p;) {
    char command = *p++;
    if (command == ' ') continue;
    int64_t v[6] = {};
    // An arc reads six numbers, a move or line two; commas between them are optional.
    int wanted = command == 'A' ? 6 : 2;
    for (int i = 0; i < wanted; ++i) {
      v[i] = ReadThousandths(p);
      if (*p == ',') ++p;
    }
    if (command == 'M') {
      // After a move the next line or arc point draws from here.
      at = {v[0], v[1]};
      pen = true;
    } else if (command == 'L') {
      lineTo({v[0], v[1]});
    } else {
      // Angles are read as thousandths too, so "450" reads as 450000 and becomes 450 degrees
      // again.
      int64_t from = v[4] / 1000, to = v[5] / 1000;
      // About one point per 6 degrees and at least 8: 'C' from -40 to -320 takes 280 / 6 = 46
      // steps.
      int64_t steps = std::max<int64_t>(8, std::abs(to - from) / 6);
      for (int64_t i = 0; i <= steps; ++i) {
        int64_t a = from + (to - from) * i / steps;
        // The point on the ellipse at angle a; with y growing downwards, 90 degrees is the bottom.
        Point point{v[0] + v[2] * Cosine(a) / 65536, v[1] + v[3] * Sine(a) / 65536};
        // An arc that opens a path starts there without a segment from (0, 0); after a move or
        // line it joins on from the current point.
        if (i == 0 && !pen) {
          at = point;
          pen = true;
        } else {
          lineTo(point);
        }
      }
    }
  }
  return out;
}

// Floor of the square root, found two bits at a time from the highest power of four not above n.
uint64_t SquareRoot(uint64_t n) {
  uint64_t root = 0, bit = uint64_t{1} << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

int64_t SquaredDistance(Point p, const Segment& s) {
  int64_t dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  int64_t length2 = dx * dx + dy * dy;
  int64_t dot = (p.x - s.a.x) * dx + (p.y - s.a.y) * dy;
  Point near = s.a;
  // The nearest point is the segment's end past either end and the projection between them; a
  // zero-length segment measures to its one point.
  if (length2 > 0 && dot >= length2)
    near = s.b;
  else if (length2 > 0 && dot > 0)
    near = {s.a.x + dx * dot / length2, s.a.y + dy * dot / length2};
  int64_t ex = near.x - p.x, ey = near.y - p.y;
  return ex * ex + ey * ey;
}

const Glyph* FindGlyph(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

constexpr int64_t kSub = 256;  // positions in 1/256 pixel

// Draws `letter` `capHeight` (in 1/256 pixel) high with its box centred on (cx, cy), blending
// `ink` in at `opacity` percent; edges are smoothed by the pixel's distance to the stroke.
void DrawLetter(Canvas& canvas, char letter, int64_t cx, int64_t cy, int64_t capHeight, const Colour& ink,
                int64_t opacity) {
  const Glyph* glyph = FindGlyph(letter);
  if (!glyph) return;
  // The stroke is 14% of the cap height.
  int64_t stroke = capHeight * 14 / 100;
  // Widths are in thousandths, so dividing by 2000 takes half the box to the left of cx.
  int64_t left = cx - glyph->width * capHeight / 2000, top = cy - capHeight / 2;
  std::vector<Segment> segments = Flatten(*glyph);
  for (Segment& s : segments)
    for (Point* p : {&s.a, &s.b}) *p = {left + p->x * capHeight / 1000, top + p->y * capHeight / 1000};
  auto pixel = [](int64_t v) { return static_cast<int32_t>(v / kSub); };
  int32_t x0 = std::max(0, pixel(left - stroke) - 2);
  // Only pixels within the box widened by the stroke and 2 more pixels are visited, clipped to the
  // canvas.
  int32_t x1 = std::min(canvas.width, pixel(left + glyph->width * capHeight / 1000 + stroke) + 2);
  int32_t y0 = std::max(0, pixel(top - stroke) - 2);
  // 11/10 of the height leaves room for the tail of 'Q', which reaches 1.04.
  int32_t y1 = std::min(canvas.height, pixel(top + capHeight * 11 / 10 + stroke) + 2);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      // The pixel's centre in 1/256 pixel.
      Point centre{x * kSub + kSub / 2, y * kSub + kSub / 2};
      int64_t d2 = INT64_MAX;
      for (const Segment& s : segments) d2 = std::min(d2, SquaredDistance(centre, s));
      int64_t distance = static_cast<int64_t>(SquareRoot(static_cast<uint64_t>(d2)));
      // A one-pixel ramp across the stroke's edge: with stroke / 2 = 400, distance 400 gives 128
      // (half cover), 272 or less full cover, 528 or more none.
      int64_t coverage = std::clamp<int64_t>(stroke / 2 - distance + kSub / 2, 0, kSub);
      // Blends by coverage / 256 times opacity / 100.
      if (coverage > 0) canvas.At(x, y) = Mix(canvas.At(x, y), ink, coverage * opacity, kSub * 100);
    }
}

void FillGradient(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, const Colour& base) {
  // Lighter at the top, deeper at the bottom: the product's colour lit from above.
  Colour upper = Mix(base, kWhite, 18, 100), lower = Mix(base, kBlack, 32, 100);
  for (int32_t y = top; y < bottom; ++y) {
    // The top row takes upper and the bottom row lower; a one-row area takes upper, which avoids
    // dividing by zero.
    Colour row = bottom - top > 1 ? Mix(upper, lower, y - top, bottom - top - 1) : upper;
    for (int32_t x = left; x < right; ++x) canvas.At(x, y) = row;
  }
}

uint8_t Channel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

Bytes PackedDib(const Canvas& canvas) {
  RgbPicture picture;
  picture.width = canvas.width;
  picture.height = canvas.height;
  // Canvas and RgbPicture both keep the top row first; channels are clamped to 0 to 255.
  for (const Colour& c : canvas.pixels) picture.rgb.insert(picture.rgb.end(), {Channel(c.r), Channel(c.g), Channel(c.b)});
  return TrueColourDib(picture);
}

}  // namespace

Bytes SidePicture(int32_t width, int32_t height, uint32_t colour, char initial) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a picture needs a positive size");
  Canvas canvas(width, height);
  FillGradient(canvas, 0, 0, width, height, FromColourRef(colour));
  // The letter is at most half the width and 30% of the height high, centred 30% down from the
  // top.
  int64_t capHeight = std::min<int64_t>(width * kSub / 2, height * kSub * 3 / 10);
  DrawLetter(canvas, initial, width * kSub / 2, height * kSub * 3 / 10, capHeight, kWhite, 90);
  return PackedDib(canvas);
}

Bytes BannerPicture(int32_t size, uint32_t colour, uint32_t ground, char initial) {
  if (size <= 0) throw std::invalid_argument("a picture needs a positive size");
  Canvas canvas(size, size);
  int32_t inset = 0;
  // With a ground the tile is inset by an eighth on each side: size 64 gives inset 8 and a tile of
  // 48.
  if (ground != kSystemColour) {
    for (Colour& c : canvas.pixels) c = FromColourRef(ground);
    inset = size / 8;
  }
  FillGradient(canvas, inset, inset, size - inset, size - inset, FromColourRef(colour));
  int64_t tile = size - 2 * inset;
  // The letter is 55% of the tile, centred on the whole picture.
  DrawLetter(canvas, initial, size * kSub / 2, size * kSub / 2, tile * kSub * 55 / 100, kWhite, 95);
  return PackedDib(canvas);
}

char ProductInitial(const std::string& productName) {
  for (char c : productName) {
    // ASCII lower case is raised; the first character with a glyph wins, so "my app" gives 'M' and
    // "3d tool" gives '3'.
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (FindGlyph(upper)) return upper;
  }
  return 0;
}

}  // namespace lading::authoring
