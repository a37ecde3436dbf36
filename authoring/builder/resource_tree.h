// The resource section of a PE program read into a flat list and written back: a directory of
// types, each a directory of names, each a directory of languages whose leaves point at the
// data by its RVA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writer/bytes.h"

namespace lading::authoring {

constexpr uint32_t kIconResource = 3;        // RT_ICON
constexpr uint32_t kIconGroupResource = 14;  // RT_GROUP_ICON
constexpr uint32_t kVersionResource = 16;    // RT_VERSION

// A type or a name: a number, or (when `text` is not empty) a string.
struct ResourceKey {
  uint32_t id = 0;
  std::u16string text;
};

// Windows finds a resource by a binary search of each directory, which lists the named entries
// first, in order of their strings, then the numbered ones in ascending order.
bool ResourceKeyBefore(const ResourceKey& a, const ResourceKey& b);
bool SameResourceKey(const ResourceKey& a, const ResourceKey& b);

struct ResourceEntry {
  ResourceKey type, name;
  uint16_t language = 0;
  uint32_t codePage = 0;
  writer::Bytes data;
};

// The entries of a resource section whose bytes are `section`, loaded at `sectionRva`;
// std::invalid_argument when an entry points outside the section.
std::vector<ResourceEntry> ReadResourceTree(const writer::Bytes& section, uint32_t sectionRva);

// The section's bytes holding `entries` when loaded at `sectionRva`, each directory in the
// order Windows searches.
writer::Bytes WriteResourceTree(std::vector<ResourceEntry> entries, uint32_t sectionRva);

}  // namespace lading::authoring
