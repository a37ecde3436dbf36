#include "builder/page_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "formats/package_format.h"

namespace lading::authoring {
namespace {

using writer::Bytes;

struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour FromColourRef(uint32_t c) {
  return {static_cast<double>(c & 0xFF), static_cast<double>((c >> 8) & 0xFF), static_cast<double>((c >> 16) & 0xFF)};
}

Colour Mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};

// Pixels of a picture, top row first.
struct Canvas {
  int32_t width, height;
  std::vector<Colour> pixels;
  Canvas(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Colour& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The letters are drawn as strokes of a simple sans-serif: each glyph is a path on a grid one
// unit high (y grows downwards), made of moves ("M x,y"), lines ("L x,y") and elliptic arcs
// ("A cx,cy,rx,ry,from,to" in degrees, 0 = right, 90 = down) that continue the stroke.
struct Glyph {
  char letter;
  double width;
  const char* path;
};

const Glyph kGlyphs[] = {
    {'A', .72, "M0,1 L.36,0 L.72,1 M.14,.64 L.58,.64"},
    {'B', .62, "M0,1 L0,0 L.32,0 A.32,.25,.25,.25,-90,90 L0,.5 M.32,.5 A.32,.75,.28,.25,-90,90 L0,1"},
    {'C', .7, "A.4,.5,.4,.5,-40,-320"},
    {'D', .68, "M0,0 L0,1 L.26,1 A.26,.5,.42,.5,90,-90 L0,0"},
    {'E', .56, "M.56,0 L0,0 L0,1 L.56,1 M0,.5 L.46,.5"},
    {'F', .54, "M.54,0 L0,0 L0,1 M0,.5 L.44,.5"},
    {'G', .74, "A.4,.5,.4,.5,-40,-360 L.8,.56 L.46,.56"},
    {'H', .64, "M0,0 L0,1 M.64,0 L.64,1 M0,.5 L.64,.5"},
    {'I', 0, "M0,0 L0,1"},
    {'J', .46, "M.46,0 L.46,.7 A.23,.7,.23,.3,0,160"},
    {'K', .62, "M0,0 L0,1 M.62,0 L0,.62 M.22,.42 L.64,1"},
    {'L', .52, "M0,0 L0,1 L.52,1"},
    {'M', .82, "M0,1 L0,0 L.41,.72 L.82,0 L.82,1"},
    {'N', .66, "M0,1 L0,0 L.66,1 L.66,0"},
    {'O', .82, "A.41,.5,.41,.5,0,360"},
    {'P', .6, "M0,1 L0,0 L.32,0 A.32,.27,.28,.27,-90,90 L0,.54"},
    {'Q', .82, "A.41,.5,.41,.5,0,360 M.52,.72 L.84,1.04"},
    {'R', .62, "M0,1 L0,0 L.32,0 A.32,.26,.27,.26,-90,90 L0,.52 M.3,.52 L.62,1"},
    {'S', .6, "A.3,.26,.28,.24,-20,-270 A.3,.75,.3,.25,-90,160"},
    {'T', .64, "M0,0 L.64,0 M.32,0 L.32,1"},
    {'U', .64, "M0,0 L0,.68 A.32,.68,.32,.32,180,0 L.64,0"},
    {'V', .72, "M0,0 L.36,1 L.72,0"},
    {'W', .98, "M0,0 L.22,1 L.49,.28 L.76,1 L.98,0"},
    {'X', .66, "M0,0 L.66,1 M.66,0 L0,1"},
    {'Y', .68, "M0,0 L.34,.5 L.68,0 M.34,.5 L.34,1"},
    {'Z', .62, "M0,0 L.62,0 L0,1 L.62,1"},
    {'0', .62, "A.31,.5,.31,.5,0,360"},
    {'1', .36, "M0,.2 L.3,0 L.3,1"},
    {'2', .6, "A.3,.28,.29,.28,-165,20 L0,1 L.62,1"},
    {'3', .58, "A.28,.25,.27,.25,-160,90 A.28,.75,.3,.25,-90,160"},
    {'4', .66, "M.5,1 L.5,0 L0,.7 L.66,.7"},
    {'5', .6, "M.56,0 L.08,0 L.04,.45 A.3,.68,.3,.32,-125,155"},
    {'6', .62, "A.31,.7,.31,.3,0,360 M0,.7 L0,.45 A.33,.45,.33,.45,180,290"},
    {'7', .6, "M0,0 L.6,0 L.2,1"},
    {'8', .6, "A.3,.25,.25,.25,90,450 A.3,.74,.3,.26,-90,270"},
    {'9', .62, "A.31,.3,.31,.3,0,360 M.62,.3 L.62,.55 A.29,.55,.33,.45,0,110"},
};

struct Segment {
  double x0, y0, x1, y1;
};

// The glyph's strokes as line segments, in glyph units.
std::vector<Segment> Flatten(const Glyph& glyph) {
  std::vector<Segment> out;
  bool pen = false;
  double x = 0, y = 0;
  auto lineTo = [&](double nx, double ny) {
    if (pen) out.push_back({x, y, nx, ny});
    x = nx;
    y = ny;
    pen = true;
  };
  const char* p = glyph.path;
  while (*p) {
    char command = *p++;
    if (command == ' ') continue;
    double v[6] = {};
    int wanted = command == 'A' ? 6 : 2;
    for (int i = 0; i < wanted; ++i) {
      char* end = nullptr;
      v[i] = std::strtod(p, &end);
      p = end;
      if (*p == ',') ++p;
    }
    if (command == 'M') {
      x = v[0];
      y = v[1];
      pen = true;
    } else if (command == 'L') {
      lineTo(v[0], v[1]);
    } else {
      constexpr double kDegree = 3.14159265358979323846 / 180;
      int steps = std::max(8, static_cast<int>(std::abs(v[5] - v[4]) / 6));
      for (int i = 0; i <= steps; ++i) {
        double a = (v[4] + (v[5] - v[4]) * i / steps) * kDegree;
        double px = v[0] + v[2] * std::cos(a), py = v[1] + v[3] * std::sin(a);
        if (i == 0 && !pen) {
          x = px;
          y = py;
          pen = true;
        } else {
          lineTo(px, py);
        }
      }
    }
  }
  return out;
}

double DistanceToSegment(double px, double py, const Segment& s) {
  double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / length2, 0.0, 1.0) : 0;
  double ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

const Glyph* FindGlyph(char letter) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == letter) return &g;
  return nullptr;
}

// Draws `letter` `capHeight` pixels high with its box centred on (cx, cy), blending `ink` in
// with `opacity`; the edges are smoothed by the pixel's distance to the stroke.
void DrawLetter(Canvas& canvas, char letter, double cx, double cy, double capHeight, const Colour& ink,
                double opacity) {
  const Glyph* glyph = FindGlyph(letter);
  if (!glyph) return;
  double stroke = capHeight * 0.14;
  std::vector<Segment> segments = Flatten(*glyph);
  double left = cx - glyph->width * capHeight / 2, top = cy - capHeight / 2;
  for (Segment& s : segments) {
    s = {left + s.x0 * capHeight, top + s.y0 * capHeight, left + s.x1 * capHeight, top + s.y1 * capHeight};
  }
  int32_t x0 = std::max(0, static_cast<int32_t>(left - stroke - 2));
  int32_t x1 = std::min(canvas.width, static_cast<int32_t>(left + glyph->width * capHeight + stroke + 2));
  int32_t y0 = std::max(0, static_cast<int32_t>(top - stroke - 2));
  int32_t y1 = std::min(canvas.height, static_cast<int32_t>(top + capHeight * 1.1 + stroke + 2));
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      double d = 1e9;
      for (const Segment& s : segments) d = std::min(d, DistanceToSegment(x + 0.5, y + 0.5, s));
      double coverage = std::clamp(stroke / 2 - d + 0.5, 0.0, 1.0);
      if (coverage > 0) canvas.At(x, y) = Mix(canvas.At(x, y), ink, coverage * opacity);
    }
}

void FillGradient(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, const Colour& base) {
  // Lighter at the top, deeper at the bottom: the product's colour lit from above.
  Colour upper = Mix(base, kWhite, 0.18), lower = Mix(base, kBlack, 0.32);
  for (int32_t y = top; y < bottom; ++y) {
    double t = bottom - top > 1 ? static_cast<double>(y - top) / (bottom - top - 1) : 0;
    Colour row = Mix(upper, lower, t);
    for (int32_t x = left; x < right; ++x) canvas.At(x, y) = row;
  }
}

uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

using writer::PutU32;

// BITMAPINFOHEADER and bottom-up rows of 3 bytes per pixel (blue, green, red), each row padded
// to a multiple of 4 bytes.
Bytes PackedDib(const Canvas& canvas) {
  uint32_t stride = (static_cast<uint32_t>(canvas.width) * 3 + 3) & ~3u;
  Bytes out;
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(canvas.width));
  PutU32(out, static_cast<uint32_t>(canvas.height));
  writer::PutU16(out, 1);   // planes
  writer::PutU16(out, 24);  // bits per pixel
  PutU32(out, 0);           // BI_RGB
  PutU32(out, stride * static_cast<uint32_t>(canvas.height));
  PutU32(out, 3780);  // 96 dpi in pixels per metre
  PutU32(out, 3780);
  PutU32(out, 0);
  PutU32(out, 0);
  for (int32_t y = canvas.height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    for (int32_t x = 0; x < canvas.width; ++x) {
      const Colour& c = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
      out.push_back(Channel(c.b));
      out.push_back(Channel(c.g));
      out.push_back(Channel(c.r));
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}

}  // namespace

Bytes SidePicture(int32_t width, int32_t height, uint32_t colour, char initial) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a picture needs a positive size");
  Canvas canvas(width, height);
  FillGradient(canvas, 0, 0, width, height, FromColourRef(colour));
  double capHeight = std::min(width * 0.5, height * 0.3);
  DrawLetter(canvas, initial, width / 2.0, height * 0.3, capHeight, kWhite, 0.9);
  return PackedDib(canvas);
}

Bytes BannerPicture(int32_t size, uint32_t colour, uint32_t ground, char initial) {
  if (size <= 0) throw std::invalid_argument("a picture needs a positive size");
  Canvas canvas(size, size);
  int32_t inset = 0;
  if (ground != kSystemColour) {
    FillGradient(canvas, 0, 0, size, size, FromColourRef(ground));
    for (Colour& c : canvas.pixels) c = FromColourRef(ground);
    inset = size / 8;
  }
  FillGradient(canvas, inset, inset, size - inset, size - inset, FromColourRef(colour));
  double tile = size - 2 * inset;
  DrawLetter(canvas, initial, size / 2.0, size / 2.0, tile * 0.55, kWhite, 0.95);
  return PackedDib(canvas);
}

char ProductInitial(const std::string& productName) {
  for (char c : productName) {
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (FindGlyph(upper)) return upper;
  }
  return 0;
}

Bytes PackedDibOfBmp(const Bytes& file) {
  constexpr size_t kFileHeader = 14, kInfoHeader = 40;
  if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M')
    throw std::invalid_argument("is not a .bmp file");
  Bytes dib(file.begin() + kFileHeader, file.end());
  uint32_t headerSize = writer::GetU32(dib, 0);
  int32_t width = static_cast<int32_t>(writer::GetU32(dib, 4));
  int32_t height = static_cast<int32_t>(writer::GetU32(dib, 8));
  uint32_t bits = static_cast<uint32_t>(dib[14] | (dib[15] << 8));
  uint32_t compression = writer::GetU32(dib, 16);
  uint32_t used = writer::GetU32(dib, 32);
  if (headerSize < kInfoHeader || headerSize > dib.size()) throw std::invalid_argument("has an unknown bitmap header");
  if (width <= 0 || height == 0 || width > 4096 || std::abs(height) > 4096)
    throw std::invalid_argument("has an unusable size");
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
    throw std::invalid_argument("must be uncompressed with 1, 4, 8 or 24 bits per pixel");
  uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
  if (bits <= 8 && colours > (1u << bits)) throw std::invalid_argument("has too many colours");
  uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  uint64_t pixelBytes = stride * static_cast<uint64_t>(std::abs(height));
  uint64_t coloursEnd = headerSize + colours * 4;
  uint64_t pixelsAt = writer::GetU32(file, 10);  // bfOffBits, from the start of the file
  if (coloursEnd > dib.size() || pixelsAt < kFileHeader + coloursEnd || pixelsAt + pixelBytes > file.size())
    throw std::invalid_argument("is shorter than its colours and pixels");
  // The engine reads a BITMAPINFOHEADER, the colours and the pixels back to back: a larger
  // header (V4, V5) is cut down to that, and a gap before the pixels is left out.
  Bytes packed(dib.begin(), dib.begin() + kInfoHeader);
  packed[0] = kInfoHeader;
  packed[1] = packed[2] = packed[3] = 0;
  packed.insert(packed.end(), dib.begin() + headerSize, dib.begin() + static_cast<size_t>(coloursEnd));
  packed.insert(packed.end(), file.begin() + static_cast<size_t>(pixelsAt),
                file.begin() + static_cast<size_t>(pixelsAt + pixelBytes));
  return packed;
}

}  // namespace lading::authoring
