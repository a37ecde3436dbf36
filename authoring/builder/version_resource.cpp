#include "builder/version_resource.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "writer/bytes.h"

namespace lading::authoring {
namespace {

// The first two fields of VS_FIXEDFILEINFO: its signature and structure version.
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr uint32_t kFixedInfoVersion = 0x00010000u;
constexpr uint16_t kUnicodeCodePage = 1200;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(const std::vector<uint8_t>& image) {
  // VS_FIXEDFILEINFO starts with the signature 0xFEEF04BD and structure version 0x00010000;
  // the pair does not otherwise occur in practice, and finding it needs no walk through the
  // resource directory (which an untrusted input could make circular).
  uint8_t signature[8];
  for (int i = 0; i < 4; ++i) {
    signature[i] = static_cast<uint8_t>(kFixedInfoSignature >> (8 * i));
    signature[4 + i] = static_cast<uint8_t>(kFixedInfoVersion >> (8 * i));
  }
  if (image.size() < 52) return std::nullopt;
  for (size_t at = 0; at + 52 <= image.size(); ++at) {
    if (std::memcmp(&image[at], signature, 8) != 0) continue;
    FileVersion v;
    v.versionMs = U32(image, at + 8);
    v.versionLs = U32(image, at + 12);
    // "Translation" in UTF-16, then (after padding) pairs of u16 language and code page.
    static const char kName[] = "Translation";  // the key EncodeVersionResource writes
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

namespace {

// UTF-8 (as the project file holds it, checked by the TOML reader) as UTF-16.
std::u16string Utf16Of(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    i += 1 + more;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

void PutUtf16(writer::Bytes& out, const std::u16string& text) {
  for (char16_t c : text) writer::PutU16(out, static_cast<uint16_t>(c));
  writer::PutU16(out, 0);
}

void PadTo4(writer::Bytes& out) {
  while (out.size() % 4) out.push_back(0);
}

// One block of the version resource: u16 length (with its children), u16 length of the value
// (in characters for a text, else in bytes), u16 type (1 text, 0 binary), the key, then the
// value and the children, each starting at a multiple of 4 bytes.
writer::Bytes Block(const std::string& key, const writer::Bytes& value, uint16_t valueLength, uint16_t type,
                    const std::vector<writer::Bytes>& children) {
  writer::Bytes b;
  writer::PutU16(b, 0);
  writer::PutU16(b, valueLength);
  writer::PutU16(b, type);
  PutUtf16(b, Utf16Of(key));
  if (!value.empty()) {
    PadTo4(b);
    writer::PutBytes(b, value);
  }
  for (const writer::Bytes& child : children) {
    PadTo4(b);
    writer::PutBytes(b, child);
  }
  if (b.size() > 0xFFFF) throw std::length_error("the version texts are too long");
  b[0] = static_cast<uint8_t>(b.size());
  b[1] = static_cast<uint8_t>(b.size() >> 8);
  return b;
}

}  // namespace

std::vector<uint8_t> EncodeVersionResource(const FileVersion& version,
                                           const std::vector<std::pair<std::string, std::string>>& texts) {
  constexpr uint32_t kFileFlagsMask = 0x3F;       // VS_FFI_FILEFLAGSMASK
  constexpr uint32_t kWindows32 = 0x00040004;     // VOS_NT_WINDOWS32
  constexpr uint32_t kApplication = 1;            // VFT_APP
  writer::Bytes fixed;
  for (uint32_t field : {kFixedInfoSignature, kFixedInfoVersion, version.versionMs, version.versionLs,
                         version.versionMs, version.versionLs, kFileFlagsMask, 0u, kWindows32, kApplication,
                         0u, 0u, 0u})
    writer::PutU32(fixed, field);
  std::vector<writer::Bytes> strings;
  for (const auto& [name, value] : texts) {
    if (value.empty()) continue;
    std::u16string wide = Utf16Of(value);
    writer::Bytes text;
    PutUtf16(text, wide);
    strings.push_back(Block(name, text, static_cast<uint16_t>(wide.size() + 1), 1, {}));
  }
  char table[9];
  std::snprintf(table, sizeof table, "%04X%04X", version.languageId, kUnicodeCodePage);
  writer::Bytes translation;
  writer::PutU16(translation, version.languageId);
  writer::PutU16(translation, kUnicodeCodePage);
  writer::Bytes stringInfo = Block("StringFileInfo", {}, 0, 1, {Block(table, {}, 0, 1, strings)});
  writer::Bytes varInfo = Block("VarFileInfo", {}, 0, 1, {Block("Translation", translation, 4, 0, {})});
  return Block("VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), 0, {stringInfo, varInfo});
}

}  // namespace lading::authoring
