/*
 * Encoders for the small package records, each returning its own byte buffer. Most of them write
 * fields in order with no offsets. The page bitmaps record is the exception: it prefixes an offset
 * table. The uninstall details are the only record checked before encoding. Its names and texts
 * are length-counted rather than NUL-terminated, so it rejects over-long values, embedded NULs and
 * empty names.
 */
#include "writer/small_records.h"

#include <stdexcept>

#include "formats/package_format.h"

namespace lading::writer {

Bytes EncodeScreenSizes(const std::vector<ScreenSize>& sizes) {
  Bytes out;
  PutU32(out, SizeField(sizes.size()));
  for (const ScreenSize& s : sizes) {
    PutU32(out, static_cast<uint32_t>(s.width));
    PutU32(out, static_cast<uint32_t>(s.height));
  }
  return out;
}

Bytes EncodeSinglePage(uint16_t page, uint16_t languageGroup) {
  Bytes out;
  PutU16(out, page);
  PutU16(out, languageGroup);
  return out;
}

Bytes EncodeTitleStyle(const TitleStyle& style) {
  Bytes out;
  PutU32(out, style.shadowColour);
  PutU32(out, style.textColour);
  PutU32(out, style.alignment);
  // The 60 font bytes are copied verbatim after the three words.
  out.insert(out.end(), style.font.begin(), style.font.end());
  return out;
}

Bytes EncodePageBitmaps(const std::vector<Bytes>& packedBitmaps) {
  Bytes out;
  PutU32(out, SizeField(packedBitmaps.size()));
  // Offsets count from the record's start, past the count and the offset table. Example: two
  // bitmaps of 40 and 60 bytes start at 12 and 52.
  size_t at = 4 + 4 * packedBitmaps.size();
  for (const Bytes& b : packedBitmaps) {
    PutU32(out, SizeField(at));
    at += b.size();
  }
  for (const Bytes& b : packedBitmaps) PutBytes(out, b);
  return out;
}

Bytes EncodeText(const std::string& text) {
  Bytes out;
  PutText(out, text);
  return out;
}

namespace {

void PutCounted(Bytes& out, const std::string& text, size_t limit) {
  // A NUL is rejected because the value's length comes from its u16 count; no terminator is
  // written.
  if (text.size() > limit || text.find('\0') != std::string::npos)
    throw std::invalid_argument("the Add/Remove Programs value \"" + text.substr(0, 40) +
                                "\" is longer than " + std::to_string(limit) + " bytes or holds a NUL");
  PutU16(out, static_cast<uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

Bytes EncodeUninstallDetails(const std::vector<UninstallDetail>& details) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(details.size()));
  for (const UninstallDetail& d : details) {
    PutU8(out, d.kind);
    if (d.name.empty()) throw std::invalid_argument("an Add/Remove Programs value has no name");
    PutCounted(out, d.name, kMaxUninstallDetailName);
    // Only UninstallDetailNumber stores a u32; every other kind is written as a counted text.
    if (d.kind == UninstallDetailNumber)
      PutU32(out, d.number);
    else
      PutCounted(out, d.text, kMaxUninstallDetailText);
  }
  return out;
}

}  // namespace lading::writer
