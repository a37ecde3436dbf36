#include "builder/icon_file.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace lading::authoring {
namespace {

// ICONDIR: u16 reserved (0), u16 type (1 for icons), u16 count, then `count` entries of 16
// bytes: u8 width, height, colour count, reserved, u16 planes, bit count, u32 size, offset.
// GRPICONDIR is the same with entries of 14 bytes: the offset becomes a u16 resource id.
constexpr size_t kDirectoryHead = 6;
constexpr size_t kFileEntry = 16;
constexpr size_t kGroupEntry = 14;
constexpr size_t kBitmapHeaderSize = 40;
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t U16(const writer::Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

std::vector<IconPicture> ReadIconFile(const writer::Bytes& file) {
  if (file.size() < kDirectoryHead || U16(file, 0) != 0 || U16(file, 2) != 1)
    throw std::invalid_argument("is no icon file (.ico)");
  uint16_t count = U16(file, 4);
  if (count == 0) throw std::invalid_argument("holds no picture");
  if (kDirectoryHead + size_t{count} * kFileEntry > file.size())
    throw std::invalid_argument("is cut short: its directory names " + std::to_string(count) + " pictures");
  std::vector<IconPicture> pictures;
  for (uint16_t i = 0; i < count; ++i) {
    size_t entry = kDirectoryHead + size_t{i} * kFileEntry;
    uint64_t size = writer::GetU32(file, entry + 8);
    uint64_t offset = writer::GetU32(file, entry + 12);
    std::string which = "picture " + std::to_string(i + 1);
    if (offset + size > file.size() || offset < kDirectoryHead + size_t{count} * kFileEntry)
      throw std::invalid_argument("is damaged: " + which + " lies outside the file");
    const uint8_t* bits = file.data() + offset;
    bool png = size >= sizeof kPngSignature && std::memcmp(bits, kPngSignature, sizeof kPngSignature) == 0;
    bool bitmap = size >= kBitmapHeaderSize && writer::GetU32(file, offset) == kBitmapHeaderSize;
    if (!png && !bitmap) throw std::invalid_argument("is damaged: " + which + " is neither a bitmap nor PNG");
    IconPicture p;
    p.width = file[entry];
    p.height = file[entry + 1];
    p.colourCount = file[entry + 2];
    p.planes = U16(file, entry + 4);
    p.bitCount = U16(file, entry + 6);
    // Windows picks the picture for a display by the group's bit counts; files that leave
    // them 0 have them in the bitmap header.
    if (bitmap && p.bitCount == 0) {
      p.planes = 1;
      p.bitCount = U16(file, offset + 14);
    }
    p.bits.assign(bits, bits + size);
    pictures.push_back(std::move(p));
  }
  return pictures;
}

writer::Bytes IconGroupDirectory(const std::vector<IconPicture>& pictures, uint16_t firstId) {
  writer::Bytes group;
  writer::PutU16(group, 0);
  writer::PutU16(group, 1);
  writer::PutU16(group, static_cast<uint16_t>(pictures.size()));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const IconPicture& p = pictures[i];
    group.insert(group.end(), {p.width, p.height, p.colourCount, 0});
    writer::PutU16(group, p.planes);
    writer::PutU16(group, p.bitCount);
    writer::PutU32(group, writer::SizeField(p.bits.size()));
    writer::PutU16(group, static_cast<uint16_t>(firstId + i));
  }
  return group;
}

std::vector<uint16_t> IconIdsOfGroup(const writer::Bytes& group) {
  std::vector<uint16_t> ids;
  if (group.size() < kDirectoryHead) return ids;
  for (size_t i = 0, at = kDirectoryHead; i < U16(group, 4) && at + kGroupEntry <= group.size(); ++i, at += kGroupEntry)
    ids.push_back(U16(group, at + 12));
  return ids;
}

}  // namespace lading::authoring
