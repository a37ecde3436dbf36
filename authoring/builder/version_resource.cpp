#include "builder/version_resource.h"

#include <cstring>

namespace lading::authoring {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(const std::vector<uint8_t>& image) {
  // VS_FIXEDFILEINFO starts with the signature 0xFEEF04BD and structure version 0x00010000;
  // the pair does not otherwise occur in practice, and finding it needs no walk through the
  // resource directory (which an untrusted input could make circular).
  const uint8_t signature[8] = {0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00};
  if (image.size() < 52) return std::nullopt;
  for (size_t at = 0; at + 52 <= image.size(); ++at) {
    if (std::memcmp(&image[at], signature, 8) != 0) continue;
    FileVersion v;
    v.versionMs = U32(image, at + 8);
    v.versionLs = U32(image, at + 12);
    // "Translation" in UTF-16, then (after padding) pairs of u16 language and code page.
    static const char kName[] = "Translation";
    for (size_t t = at; t + 2 * sizeof kName + 8 <= image.size(); t += 2) {
      bool match = true;
      for (size_t i = 0; i < sizeof kName && match; ++i)
        match = image[t + 2 * i] == static_cast<uint8_t>(kName[i]) && image[t + 2 * i + 1] == 0;
      if (!match) continue;
      size_t value = (t + 2 * sizeof kName + 3) & ~static_cast<size_t>(3);
      if (value + 2 <= image.size()) v.languageId = static_cast<uint16_t>(image[value] | (image[value + 1] << 8));
      break;
    }
    return v;
  }
  return std::nullopt;
}

}  // namespace lading::authoring
