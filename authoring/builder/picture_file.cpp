#include "builder/picture_file.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

// The decoder's functions stay private to this file; only the two formats a project may name
// are compiled in, and nothing larger than lading accepts is ever allocated.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 4096
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace lading::authoring {
namespace {

using writer::Bytes;

static_assert(STBI_MAX_DIMENSIONS == kLargestPictureSide, "the decoder refuses what lading refuses");

constexpr size_t kFileHeader = 14, kInfoHeader = 40;

bool IsPng(const Bytes& file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0;
}
bool IsBmp(const Bytes& file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

std::string SizeText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

void CheckSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > kLargestPictureSide || height > kLargestPictureSide)
    throw std::invalid_argument("is " + SizeText(width, height) + " pixels; a picture may be at most " +
                                SizeText(kLargestPictureSide, kLargestPictureSide));
}

// The size a .bmp file's header claims, read before the decoder sees it, so that a file
// claiming 100000 x 100000 pixels is refused with its size rather than as "damaged".
void CheckBmpHeaderSize(const Bytes& file) {
  if (file.size() < kFileHeader + 16) return;  // the decoder says it is damaged
  uint32_t headerSize = writer::GetU32(file, kFileHeader);
  if (headerSize == 12) {  // BITMAPCOREHEADER: u16 sizes
    CheckSize(file[kFileHeader + 4] | (file[kFileHeader + 5] << 8), file[kFileHeader + 6] | (file[kFileHeader + 7] << 8));
    return;
  }
  int64_t width = static_cast<int32_t>(writer::GetU32(file, kFileHeader + 4));
  int64_t height = static_cast<int32_t>(writer::GetU32(file, kFileHeader + 8));
  CheckSize(width, height < 0 ? -height : height);
}

// A PNG's size from its IHDR, the first chunk after the signature.
void CheckPngHeaderSize(const Bytes& file) {
  if (file.size() < 24 || std::memcmp(&file[12], "IHDR", 4) != 0) return;  // the decoder says it is damaged
  auto big = [&](size_t at) {
    return (int64_t{file[at]} << 24) | (int64_t{file[at + 1]} << 16) | (int64_t{file[at + 2]} << 8) | file[at + 3];
  };
  CheckSize(big(16), big(20));
}

// A .bmp file whose DIB the engine draws as it is.
bool DrawableAsItIs(const Bytes& file) {
  if (!IsBmp(file) || file.size() < kFileHeader + kInfoHeader) return false;
  uint32_t headerSize = writer::GetU32(file, kFileHeader);
  int32_t height = static_cast<int32_t>(writer::GetU32(file, kFileHeader + 8));
  uint32_t bits = writer::GetU32(file, kFileHeader + 12) >> 16;
  uint32_t compression = writer::GetU32(file, kFileHeader + 16);
  return headerSize >= kInfoHeader && height > 0 && compression == 0 &&
         (bits == 1 || bits == 4 || bits == 8 || bits == 24);
}

}  // namespace

RgbPicture DecodePictureFile(const Bytes& file, uint32_t ground) {
  if (IsPng(file))
    CheckPngHeaderSize(file);
  else if (IsBmp(file))
    CheckBmpHeaderSize(file);
  else
    throw std::invalid_argument("is not a .bmp or .png picture");
  if (file.size() > static_cast<size_t>(INT32_MAX)) throw std::invalid_argument("is larger than 2 GB");
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!rgba) {
    const char* reason = stbi_failure_reason();
    throw std::invalid_argument(std::string("is damaged or of a kind lading cannot read (") +
                                (reason ? reason : "unknown") + ")");
  }
  CheckSize(width, height);
  RgbPicture picture;
  picture.width = width;
  picture.height = height;
  size_t pixels = static_cast<size_t>(width) * height;
  picture.rgb.resize(3 * pixels);
  const uint32_t groundRgb[3] = {ground & 0xFF, (ground >> 8) & 0xFF, (ground >> 16) & 0xFF};
  for (size_t i = 0; i < pixels; ++i) {
    const stbi_uc* p = rgba.get() + 4 * i;
    for (int ch = 0; ch < 3; ++ch)
      picture.rgb[3 * i + ch] = static_cast<uint8_t>((p[ch] * uint32_t{p[3]} + groundRgb[ch] * (255u - p[3]) + 127) / 255);
  }
  return picture;
}

Bytes PackedDibOfPictureFile(const Bytes& file, uint32_t ground) {
  if (DrawableAsItIs(file)) return PackedDibOfBmp(file);
  return TrueColourDib(DecodePictureFile(file, ground));
}

Bytes PackedDibOfBmp(const Bytes& file) {
  if (file.size() < kFileHeader + kInfoHeader || !IsBmp(file)) throw std::invalid_argument("is not a .bmp file");
  auto field = [&](size_t at) { return writer::GetU32(file, kFileHeader + at); };
  uint64_t headerSize = field(0);
  int64_t width = static_cast<int32_t>(field(4));
  int64_t height = static_cast<int32_t>(field(8));
  uint32_t bits = field(12) >> 16;
  uint32_t compression = field(16);
  uint32_t used = field(32);
  if (headerSize < kInfoHeader || kFileHeader + headerSize > file.size())
    throw std::invalid_argument("has an unknown bitmap header");
  CheckSize(width, height < 0 ? -height : height);
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
    throw std::invalid_argument("must be uncompressed with 1, 4, 8 or 24 bits per pixel");
  uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
  if (bits <= 8 && colours > (1u << bits)) throw std::invalid_argument("has too many colours");
  uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  uint64_t pixelBytes = stride * static_cast<uint64_t>(height < 0 ? -height : height);
  uint64_t coloursAt = kFileHeader + headerSize, colourBytes = colours * 4;
  uint64_t pixelsAt = writer::GetU32(file, 10);  // bfOffBits, from the start of the file
  if (coloursAt + colourBytes > file.size() || pixelsAt < coloursAt + colourBytes ||
      pixelsAt + pixelBytes > file.size())
    throw std::invalid_argument("is shorter than its colours and pixels");
  // The engine reads a BITMAPINFOHEADER, the colours and the pixels back to back: a larger
  // header (V4, V5) is cut down to that, and a gap before the pixels is left out.
  Bytes packed(kInfoHeader + colourBytes + pixelBytes);
  std::memcpy(packed.data(), file.data() + kFileHeader, kInfoHeader);
  packed[0] = kInfoHeader;
  packed[1] = packed[2] = packed[3] = 0;
  std::memcpy(packed.data() + kInfoHeader, file.data() + coloursAt, colourBytes);
  std::memcpy(packed.data() + kInfoHeader + colourBytes, file.data() + pixelsAt, pixelBytes);
  return packed;
}

}  // namespace lading::authoring
