#include "builder/resource_tree.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace lading::authoring {
namespace {

// IMAGE_RESOURCE_DIRECTORY: u32 characteristics, u32 time, u16 major, u16 minor, u16 named
// entries, u16 numbered entries; then 8-byte entries: u32 name (bit 31: offset of a string,
// else the number), u32 target (bit 31: offset of a directory, else of a data entry).
// IMAGE_RESOURCE_DATA_ENTRY: u32 RVA, u32 size, u32 code page, u32 reserved.
constexpr size_t kDirectorySize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr uint32_t kHighBit = 0x80000000u;
constexpr int kLevels = 3;  // type, name, language

uint16_t U16(const writer::Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

struct TreeReader {
  const writer::Bytes& section;
  uint32_t sectionRva;
  std::vector<ResourceEntry>* entries;
  uint64_t copied = 0;  // bytes of data taken so far

  void Check(uint64_t at, uint64_t size) const {
    if (at + size > section.size()) throw std::invalid_argument("a resource entry points outside the section");
  }

  ResourceKey KeyAt(uint32_t field) const {
    ResourceKey key;
    if (!(field & kHighBit)) {
      key.id = field;
      return key;
    }
    uint32_t at = field & ~kHighBit;
    Check(at, 2);
    uint16_t length = U16(section, at);
    Check(at + 2, uint64_t{length} * 2);
    for (uint16_t i = 0; i < length; ++i) key.text += static_cast<char16_t>(U16(section, at + 2 + 2 * i));
    if (key.text.empty()) throw std::invalid_argument("a resource has an empty name");
    return key;
  }

  // The depth is fixed, so a directory that names itself cannot make the walk endless.
  void Walk(uint32_t at, int level, ResourceEntry path) {
    Check(at, kDirectorySize);
    size_t count = size_t{U16(section, at + 12)} + U16(section, at + 14);
    Check(at + kDirectorySize, count * kDirectoryEntrySize);
    for (size_t i = 0; i < count; ++i) {
      size_t entry = at + kDirectorySize + i * kDirectoryEntrySize;
      uint32_t name = writer::GetU32(section, entry);
      uint32_t target = writer::GetU32(section, entry + 4);
      bool directory = (target & kHighBit) != 0;
      if (directory != (level + 1 < kLevels)) throw std::invalid_argument("the resource directory is not three levels deep");
      if (level == 0) path.type = KeyAt(name);
      if (level == 1) path.name = KeyAt(name);
      if (level == 2) {
        if (name & kHighBit) throw std::invalid_argument("a resource language is not a number");
        path.language = static_cast<uint16_t>(name);
      }
      if (directory) {
        Walk(target & ~kHighBit, level + 1, path);
        continue;
      }
      if (entries->size() >= section.size() / kDataEntrySize)
        throw std::invalid_argument("the resource directory repeats itself");
      Check(target, kDataEntrySize);
      uint64_t rva = writer::GetU32(section, target), size = writer::GetU32(section, target + 4);
      if (rva < sectionRva) throw std::invalid_argument("a resource's data lies outside the section");
      Check(rva - sectionRva, size);
      path.codePage = writer::GetU32(section, target + 8);
      // Resources of a sound section do not overlap, so together they fit into it; a
      // directory that names the same data again and again would copy it without end.
      copied += size;
      if (copied > section.size()) throw std::invalid_argument("the resource directory repeats itself");
      path.data.assign(section.begin() + (rva - sectionRva), section.begin() + (rva - sectionRva + size));
      entries->push_back(path);
    }
  }
};

void PadTo(writer::Bytes& out, size_t alignment) {
  while (out.size() % alignment) out.push_back(0);
}

// One directory of `count` entries, its entries filled in later.
size_t PutDirectory(writer::Bytes& out, uint16_t named, uint16_t numbered) {
  size_t at = out.size();
  out.resize(out.size() + kDirectorySize + (size_t{named} + numbered) * kDirectoryEntrySize, 0);
  out[at + 12] = static_cast<uint8_t>(named);
  out[at + 13] = static_cast<uint8_t>(named >> 8);
  out[at + 14] = static_cast<uint8_t>(numbered);
  out[at + 15] = static_cast<uint8_t>(numbered >> 8);
  return at;
}

}  // namespace

bool ResourceKeyBefore(const ResourceKey& a, const ResourceKey& b) {
  bool aNamed = !a.text.empty(), bNamed = !b.text.empty();
  if (aNamed != bNamed) return aNamed;
  return aNamed ? a.text < b.text : a.id < b.id;
}

bool SameResourceKey(const ResourceKey& a, const ResourceKey& b) { return a.id == b.id && a.text == b.text; }

std::vector<ResourceEntry> ReadResourceTree(const writer::Bytes& section, uint32_t sectionRva) {
  std::vector<ResourceEntry> entries;
  TreeReader{section, sectionRva, &entries}.Walk(0, 0, {});
  return entries;
}

writer::Bytes WriteResourceTree(std::vector<ResourceEntry> entries, uint32_t sectionRva) {
  std::stable_sort(entries.begin(), entries.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
    if (!SameResourceKey(a.type, b.type)) return ResourceKeyBefore(a.type, b.type);
    if (!SameResourceKey(a.name, b.name)) return ResourceKeyBefore(a.name, b.name);
    return a.language < b.language;
  });
  // The directories first (all of them, level by level), then the strings of the names, the
  // data entries and the data; each directory entry is filled in once its target is placed.
  struct Pending {
    size_t field;               // where the entry's name field is
    const ResourceKey* key;
  };
  writer::Bytes out;
  std::vector<Pending> names;
  auto countOf = [](auto first, auto last, auto keyOf) {
    uint16_t named = 0, numbered = 0;
    for (auto it = first; it != last;) {
      auto next = std::find_if(it, last, [&](const ResourceEntry& e) { return !SameResourceKey(keyOf(e), keyOf(*it)); });
      (keyOf(*it).text.empty() ? numbered : named)++;
      it = next;
    }
    return std::make_pair(named, numbered);
  };
  auto typeOf = [](const ResourceEntry& e) -> const ResourceKey& { return e.type; };
  auto nameOf = [](const ResourceEntry& e) -> const ResourceKey& { return e.name; };
  auto [typesNamed, typesNumbered] = countOf(entries.begin(), entries.end(), typeOf);
  size_t root = PutDirectory(out, typesNamed, typesNumbered);
  std::vector<size_t> dataFields(entries.size());
  size_t typeEntry = root + kDirectorySize;
  for (auto type = entries.begin(); type != entries.end(); typeEntry += kDirectoryEntrySize) {
    auto typeEnd = std::find_if(type, entries.end(), [&](const ResourceEntry& e) { return !SameResourceKey(e.type, type->type); });
    auto [named, numbered] = countOf(type, typeEnd, nameOf);
    size_t nameDirectory = PutDirectory(out, named, numbered);
    names.push_back({typeEntry, &type->type});
    writer::SetU32(out, typeEntry + 4, kHighBit | static_cast<uint32_t>(nameDirectory));
    size_t nameEntry = nameDirectory + kDirectorySize;
    for (auto name = type; name != typeEnd; nameEntry += kDirectoryEntrySize) {
      auto nameEnd = std::find_if(name, typeEnd, [&](const ResourceEntry& e) { return !SameResourceKey(e.name, name->name); });
      size_t languageDirectory = PutDirectory(out, 0, static_cast<uint16_t>(nameEnd - name));
      names.push_back({nameEntry, &name->name});
      writer::SetU32(out, nameEntry + 4, kHighBit | static_cast<uint32_t>(languageDirectory));
      size_t languageEntry = languageDirectory + kDirectorySize;
      for (auto language = name; language != nameEnd; ++language, languageEntry += kDirectoryEntrySize) {
        writer::SetU32(out, languageEntry, language->language);
        dataFields[language - entries.begin()] = languageEntry + 4;
      }
      name = nameEnd;
    }
    type = typeEnd;
  }
  for (const Pending& n : names) {
    if (n.key->text.empty()) {
      writer::SetU32(out, n.field, n.key->id);
      continue;
    }
    writer::SetU32(out, n.field, kHighBit | static_cast<uint32_t>(out.size()));
    writer::PutU16(out, static_cast<uint16_t>(n.key->text.size()));
    for (char16_t c : n.key->text) writer::PutU16(out, static_cast<uint16_t>(c));
  }
  PadTo(out, 4);
  std::vector<size_t> dataEntries(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    dataEntries[i] = out.size();
    writer::SetU32(out, dataFields[i], static_cast<uint32_t>(out.size()));
    out.resize(out.size() + kDataEntrySize, 0);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    PadTo(out, 8);
    writer::SetU32(out, dataEntries[i], writer::SizeField(sectionRva + out.size()));
    writer::SetU32(out, dataEntries[i] + 4, writer::SizeField(entries[i].data.size()));
    writer::SetU32(out, dataEntries[i] + 8, entries[i].codePage);
    writer::PutBytes(out, entries[i].data);
  }
  return out;
}

}  // namespace lading::authoring
