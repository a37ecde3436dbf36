/*
 * Rewrites the resources of a 32-bit PE engine image so that the setup program carries the
 * project's icon and version information. LayoutOf checks the headers and finds the resource
 * section, which must be the last section in memory and in the file. WithProgramResources reads
 * that section into entries with ReadResourceTree, swaps the first icon group and every version
 * resource, and writes a new tree. It then cuts the image at the section's start, appends the tree
 * and corrects the section header, the optional header sizes and the checksum, in that order.
 * SetupProgramImage wraps this for a project and turns failures into BuildErrors naming the key.
 */
#include "builder/program_resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "builder/build_package.h"
#include "builder/resource_tree.h"
#include "formats/package_format.h"
#include "project/project.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// Offsets of the PE fields this file reads and writes: the COFF header follows the "PE\0\0"
// signature, the PE32 optional header follows the COFF header, and the section table
// follows the optional header.
constexpr size_t kNewHeaderAt = 0x3C;        // e_lfanew
constexpr size_t kCoffSections = 6;          // from the signature: NumberOfSections
constexpr size_t kCoffOptionalSize = 20;     // SizeOfOptionalHeader
constexpr size_t kOptionalAt = 24;           // the optional header, from the signature
constexpr uint16_t kPe32Magic = 0x10B;
constexpr size_t kInitialisedDataSize = 8;   // fields of the optional header
constexpr size_t kSectionAlignment = 32;
constexpr size_t kFileAlignment = 36;
constexpr size_t kImageSize = 56;
constexpr size_t kChecksum = 64;
// NumberOfRvaAndSizes; the data directories start at kDirectories, each 8 bytes (RVA, then size),
// so directory n is at kDirectories + 8 * n.
constexpr size_t kDirectoryCount = 92;
constexpr size_t kDirectories = 96;
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kCertificateDirectory = 4;
constexpr size_t kSectionHeaderSize = 40;     // VirtualSize at 8, VirtualAddress 12,
constexpr size_t kVirtualSize = 8;            // SizeOfRawData 16, PointerToRawData 20
constexpr size_t kVirtualAddress = 12;
constexpr size_t kRawSize = 16;
constexpr size_t kRawPointer = 20;
constexpr uint16_t kEngineIconGroup = 800;   // the group the wizard's window loads
constexpr uint16_t kVersionId = 1;           // VS_VERSION_INFO
constexpr uint16_t kNeutralLanguage = 0;

// Little-endian; the caller must have checked that at + 1 lies inside `b`.
uint16_t U16(const writer::Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// File offsets found by LayoutOf, each already checked to lie inside the image it came from.
struct PeLayout {
  size_t signature = 0;     // file offset of "PE\0\0"
  size_t optional = 0;
  size_t sections = 0;      // the section table
  uint16_t sectionCount = 0;
  size_t resourceSection = 0;  // the header of the resource section
};

void Need(bool condition, const char* what) {
  if (!condition) throw std::invalid_argument(what);
}

PeLayout LayoutOf(const writer::Bytes& image) {
  Need(IsPeProgram(image), "is no PE program");
  PeLayout pe;
  pe.signature = writer::GetU32(image, kNewHeaderAt);
  Need(pe.signature + kOptionalAt + kDirectories <= image.size(), "has a cut PE header");
  pe.optional = pe.signature + kOptionalAt;
  Need(U16(image, pe.optional) == kPe32Magic, "is no 32-bit PE program");
  pe.sectionCount = U16(image, pe.signature + kCoffSections);
  pe.sections = pe.optional + U16(image, pe.signature + kCoffOptionalSize);
  uint32_t directories = writer::GetU32(image, pe.optional + kDirectoryCount);
  // Index 2 must exist, and the directories must end before the section table begins.
  Need(directories > kResourceDirectory && pe.optional + kDirectories + 8 * uint64_t{directories} <= pe.sections,
       "has no resource directory");
  Need(pe.sections + uint64_t{pe.sectionCount} * kSectionHeaderSize <= image.size(), "has a cut section table");
  // A certificate covers the image as it is; the finished setup program is signed instead.
  if (directories > kCertificateDirectory)
    Need(writer::GetU32(image, pe.optional + kDirectories + 8 * kCertificateDirectory + 4) == 0,
         "is signed: give the engine unsigned and sign the setup program");
  // An RVA of 0 means the image has no resources, so no section may match it; the loop does not
  // stop, so the last section with that address is taken.
  uint32_t resourceRva = writer::GetU32(image, pe.optional + kDirectories + 8 * kResourceDirectory);
  bool found = false;
  for (uint16_t i = 0; i < pe.sectionCount; ++i) {
    size_t header = pe.sections + size_t{i} * kSectionHeaderSize;
    if (writer::GetU32(image, header + kVirtualAddress) == resourceRva && resourceRva != 0) {
      pe.resourceSection = header;
      found = true;
    }
  }
  Need(found, "has no resource section");
  // The section grows or shrinks; only the last one, in memory and in the file, can do that
  // without moving code that refers to the others by their addresses.
  uint32_t rva = writer::GetU32(image, pe.resourceSection + kVirtualAddress);
  // Summed in 64 bits so that two large u32 fields cannot wrap.
  uint64_t rawEnd = uint64_t{writer::GetU32(image, pe.resourceSection + kRawPointer)} +
                    writer::GetU32(image, pe.resourceSection + kRawSize);
  for (uint16_t i = 0; i < pe.sectionCount; ++i) {
    size_t header = pe.sections + size_t{i} * kSectionHeaderSize;
    if (header == pe.resourceSection) continue;
    // Every other section must lie below the resource section both by address and in the file, so
    // resizing it moves nothing else.
    Need(writer::GetU32(image, header + kVirtualAddress) < rva, "has a section after its resources");
    uint64_t end = uint64_t{writer::GetU32(image, header + kRawPointer)} + writer::GetU32(image, header + kRawSize);
    Need(end <= writer::GetU32(image, pe.resourceSection + kRawPointer), "has a section after its resources");
  }
  // Nothing follows the section in the file, so the image can be cut at its raw start and grown
  // again without losing data.
  Need(rawEnd == image.size(), "has bytes after its last section");
  return pe;
}

// Replaces the first icon group, the one Explorer shows for the program; the icons that only
// it named go with it.
void ReplaceIcon(std::vector<ResourceEntry>* entries, const std::vector<IconPicture>& icon) {
  // Used when the image has no icon group: a new group numbered 800 in the neutral language.
  ResourceKey group{kEngineIconGroup, {}};
  uint16_t language = kNeutralLanguage;
  const ResourceEntry* first = nullptr;
  // ResourceKeyBefore puts named keys before numbered ones, so a group with a text name is taken
  // over any numbered group.
  for (const ResourceEntry& e : *entries)
    if (e.type.id == kIconGroupResource && e.type.text.empty() && (!first || ResourceKeyBefore(e.name, first->name)))
      first = &e;
  if (first) {
    group = first->name;
    language = first->language;
    // An icon is dropped only when the replaced group named it, no other group names it and its
    // own name is a number; icons shared with other groups stay.
    std::vector<uint16_t> old = IconIdsOfGroup(first->data);
    std::vector<uint16_t> kept;
    for (const ResourceEntry& e : *entries)
      if (e.type.id == kIconGroupResource && e.type.text.empty() && !SameResourceKey(e.name, group)) {
        std::vector<uint16_t> ids = IconIdsOfGroup(e.data);
        kept.insert(kept.end(), ids.begin(), ids.end());
      }
    entries->erase(std::remove_if(entries->begin(), entries->end(), [&](const ResourceEntry& e) {
      bool oldIcon = e.type.id == kIconResource && e.type.text.empty() && e.name.text.empty() &&
                     std::count(old.begin(), old.end(), e.name.id) && !std::count(kept.begin(), kept.end(), e.name.id);
      bool oldGroup = e.type.id == kIconGroupResource && e.type.text.empty() && SameResourceKey(e.name, group);
      return oldIcon || oldGroup;
    }), entries->end());
  }
  // The new icons are numbered above the highest numbered icon left, e.g. icons 1 to 3 kept gives
  // 4, 5, ... for the new ones.
  uint32_t firstId = 1;
  for (const ResourceEntry& e : *entries)
    if (e.type.id == kIconResource && e.type.text.empty() && e.name.text.empty()) firstId = std::max(firstId, e.name.id + 1);
  // Resource names are u16 here: with firstId 65530, six pictures would need 65535, one past the
  // limit that the check allows.
  if (firstId + icon.size() > 0xFFFF) throw std::invalid_argument("has no free icon numbers");
  for (size_t i = 0; i < icon.size(); ++i)
    entries->push_back({{kIconResource, {}}, {static_cast<uint32_t>(firstId + i), {}}, language, 0, icon[i].bits});
  // The new group takes the replaced group's name and language, so whatever loaded it by that name
  // still finds it.
  entries->push_back({{kIconGroupResource, {}}, group, language, 0,
                      IconGroupDirectory(icon, static_cast<uint16_t>(firstId))});
}

}  // namespace

FileVersion VersionNumbers(const std::string& text) {
  uint32_t parts[4] = {0, 0, 0, 0};
  size_t at = 0;
  for (int i = 0; i < 4 && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++i) {
    uint32_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
      value = value * 10 + static_cast<uint32_t>(text[at] - '0');
      // Checked after each digit, so value stays at most 65535 before the next multiplication and
      // cannot overflow.
      if (value > 0xFFFF) throw std::invalid_argument("has a number above 65535, which a Windows version cannot hold");
    }
    parts[i] = value;
    if (at + 1 < text.size() && text[at] == '.' && std::isdigit(static_cast<unsigned char>(text[at + 1]))) ++at;
    else break;
  }
  FileVersion v;
  v.versionMs = parts[0] << 16 | parts[1];
  v.versionLs = parts[2] << 16 | parts[3];
  return v;
}

ProgramResources ProgramResourcesOf(const Project& p) {
  ProgramResources r;
  if (!p.iconPath.empty()) {
    SourcePlace place = p.PlaceOf("product.icon");
    fs::path path = fs::u8path(p.iconPath);
    // A relative icon path is taken from the project's folder, not from the current directory.
    if (path.is_relative()) path = fs::u8path(p.folder) / path;
    writer::Bytes file = ReadWholeFile(path.u8string(), place.line);
    try {
      r.icon = ReadIconFile(file);
    } catch (const std::invalid_argument& e) {
      // The error text follows the icon's path as the project wrote it.
      throw BuildError(place, "product.icon", p.iconPath + " " + e.what());
    }
  }
  try {
    r.version = VersionNumbers(p.productVersion);
  } catch (const std::invalid_argument& e) {
    throw BuildError(p.PlaceOf("product.version"), "product.version", "\"" + p.productVersion + "\" " + e.what());
  }
  r.version.languageId = p.languages.empty() ? 0x0409 : p.languages.front().languageId;
  r.texts = {{"CompanyName", p.publisher},
             {"FileDescription", p.productDescription},
             {"FileVersion", p.productVersion},
             {"ProductName", p.productName},
             {"ProductVersion", p.productVersion},
             {"LegalCopyright", p.copyright},
             {"OriginalFilename", "setup.exe"}};
  return r;
}

bool IsPeProgram(const writer::Bytes& image) {
  if (image.size() < kNewHeaderAt + 4 || image[0] != 'M' || image[1] != 'Z') return false;
  // Read as 64 bits so that an e_lfanew near 0xFFFFFFFF cannot wrap the bounds check.
  uint64_t at = writer::GetU32(image, kNewHeaderAt);
  return at + 4 <= image.size() && std::memcmp(&image[at], "PE\0\0", 4) == 0;
}

writer::Bytes WithProgramResources(const writer::Bytes& image, const ProgramResources& resources) {
  PeLayout pe = LayoutOf(image);
  size_t section = pe.resourceSection;
  uint32_t rva = writer::GetU32(image, section + kVirtualAddress);
  uint32_t rawAt = writer::GetU32(image, section + kRawPointer);
  uint32_t rawSize = writer::GetU32(image, section + kRawSize);
  // The raw size may include file-alignment padding and the virtual size may exceed the bytes in
  // the file; the smaller of the two is the tree that is actually stored.
  uint32_t used = std::min(rawSize, writer::GetU32(image, section + kVirtualSize));
  writer::Bytes old(image.begin() + rawAt, image.begin() + rawAt + used);
  // Data RVAs in the tree are translated to offsets in `old` using the section's RVA.
  std::vector<ResourceEntry> entries = ReadResourceTree(old, rva);

  if (!resources.icon.empty()) ReplaceIcon(&entries, resources.icon);
  // Every version resource of a numbered type goes, in every language, so exactly one remains
  // after the push below.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const ResourceEntry& e) { return e.type.id == kVersionResource && e.type.text.empty(); }),
                entries.end());
  entries.push_back({{kVersionResource, {}}, {kVersionId, {}}, resources.version.languageId, 0,
                     EncodeVersionResource(resources.version, resources.texts)});
  // Written for the same RVA, since the section stays where it was in memory.
  writer::Bytes tree = WriteResourceTree(std::move(entries), rva);

  uint32_t fileAlignment = writer::GetU32(image, pe.optional + kFileAlignment);
  uint32_t sectionAlignment = writer::GetU32(image, pe.optional + kSectionAlignment);
  Need(fileAlignment && sectionAlignment, "has no section alignment");
  uint64_t newRawSize = AlignUp(tree.size(), fileAlignment);
  // Valid only because LayoutOf made this the last section and the end of the file.
  writer::Bytes out(image.begin(), image.begin() + rawAt);
  writer::PutBytes(out, tree);
  out.resize(rawAt + newRawSize, 0);
  // VirtualSize is the exact tree size; SizeOfRawData is that size rounded up to the file
  // alignment.
  writer::SetU32(out, section + kVirtualSize, writer::SizeField(tree.size()));
  writer::SetU32(out, section + kRawSize, writer::SizeField(newRawSize));
  // Adjusted by the change in raw size; u32 arithmetic wraps, so a shrinking section still gives
  // the right total.
  uint32_t initialised = writer::GetU32(out, pe.optional + kInitialisedDataSize);
  writer::SetU32(out, pe.optional + kInitialisedDataSize,
                 static_cast<uint32_t>(initialised - rawSize + newRawSize));
  // SizeOfImage ends at the section's end rounded to the section alignment, e.g. RVA 0x5000, tree
  // 0x1234, alignment 0x1000 gives 0x7000.
  writer::SetU32(out, pe.optional + kImageSize, writer::SizeField(AlignUp(uint64_t{rva} + tree.size(), sectionAlignment)));
  writer::SetU32(out, pe.optional + kDirectories + 8 * kResourceDirectory + 4, writer::SizeField(tree.size()));
  // Last of the header edits, because the checksum covers every byte written above.
  UpdatePeChecksum(&out);
  // The engine takes the first package magic after offset 1020 for the package: an icon that
  // held those bytes would hide the package behind it.
  if (out.size() > kMagicSearchFrom &&
      std::search(out.begin() + kMagicSearchFrom, out.end(), std::begin(kPackageMagic), std::end(kPackageMagic)) != out.end())
    throw std::invalid_argument("would hold the bytes that mark the package (\"wwgT)H\"): change the icon");
  return out;
}

writer::Bytes SetupProgramImage(const Project& p, const writer::Bytes& engine) {
  // A non-PE engine is taken unchanged only when no icon is named; with an icon, LayoutOf refuses
  // it and the message becomes a BuildError.
  if (!IsPeProgram(engine) && p.iconPath.empty()) return engine;
  ProgramResources resources = ProgramResourcesOf(p);
  writer::Bytes image;
  try {
    image = WithProgramResources(engine, resources);
  } catch (const std::invalid_argument& e) {
    throw BuildError("the engine with the product's icon and version information " + std::string(e.what()));
  }
  // The package and its magic must still start inside the engine's search window; only an icon can
  // grow the image that far.
  if (!p.iconPath.empty() && image.size() + kMagicSize > kSearchWindowEnd)
    throw BuildError(p.PlaceOf("product.icon"), "product.icon",
                     p.iconPath + " makes the setup program's image " + std::to_string(image.size()) +
                         " bytes, and its package must start below offset " + std::to_string(kSearchWindowEnd) +
                         ": give an icon with fewer or smaller pictures");
  return image;
}

void UpdatePeChecksum(writer::Bytes* file) {
  // The loader ignores the checksum of a program; it is kept true where the engine sets one,
  // as tools that check it expect.
  if (!IsPeProgram(*file)) return;
  size_t at = writer::GetU32(*file, kNewHeaderAt) + kOptionalAt + kChecksum;
  // An image whose field is 0 keeps it 0.
  if (at + 4 > file->size() || writer::GetU32(*file, at) == 0) return;
  writer::SetU32(*file, at, PeChecksum(*file, at));
}

// Adds the file as little-endian 16-bit words, skipping both halves of the checksum field; an odd
// last byte counts as a word with a zero high byte.
uint32_t PeChecksum(const writer::Bytes& image, size_t checksumAt) {
  uint64_t sum = 0;
  for (size_t at = 0; at < image.size(); at += 2) {
    if (at == checksumAt || at == checksumAt + 2) continue;
    uint32_t word = image[at] | (at + 1 < image.size() ? image[at + 1] << 8 : 0);
    sum += word;
    // Folds the carry back in after every word, so sum never grows beyond 17 bits.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  // The folded 16-bit sum plus the file's length in bytes.
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace lading::authoring
