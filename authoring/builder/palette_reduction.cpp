#include "builder/palette_reduction.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace lading::authoring {

const std::array<uint32_t, 20> kStaticColours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

namespace {

constexpr int kOwnColours = 236;  // entries 10 to 245
constexpr int kFirstOwnEntry = 10;

// Everything is integer arithmetic: lading and lading.exe write the same bytes.

struct Colour {
  int32_t c[3];  // red, green, blue
};

uint32_t Packed(const uint8_t* rgb) { return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]; }
Colour Unpacked(uint32_t v) {
  return {{static_cast<int32_t>(v >> 16), static_cast<int32_t>((v >> 8) & 0xFF), static_cast<int32_t>(v & 0xFF)}};
}
Colour OfColourRef(uint32_t c) {
  return {{static_cast<int32_t>(c & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF), static_cast<int32_t>((c >> 16) & 0xFF)}};
}
uint32_t ColourRef(const Colour& c) {
  return static_cast<uint32_t>(c.c[0]) | (static_cast<uint32_t>(c.c[1]) << 8) | (static_cast<uint32_t>(c.c[2]) << 16);
}

// The eye tells green steps apart best and blue ones least: the distance weighs them so.
constexpr int32_t kWeight[3] = {3, 4, 2};
int64_t Distance(const Colour& a, const Colour& b) {
  int64_t d = 0;
  for (int i = 0; i < 3; ++i) d += int64_t{kWeight[i]} * (a.c[i] - b.c[i]) * (a.c[i] - b.c[i]);
  return d;
}

struct Entry {
  uint32_t colour;  // 0xRRGGBB
  uint32_t count;   // pixels of that colour
};

// A box of the colour cube: a run of `entries`, with the extent of its colours.
struct Box {
  size_t begin, end;
  uint64_t pixels = 0;
  int32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  int LongestChannel() const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
      if ((high[i] - low[i]) * kWeight[i] > (high[best] - low[best]) * kWeight[best]) best = i;
    return best;
  }
  int64_t Priority() const {
    int ch = LongestChannel();
    return end - begin < 2 ? -1 : static_cast<int64_t>(pixels) * (high[ch] - low[ch]) * kWeight[ch];
  }
};

Box MakeBox(const std::vector<Entry>& entries, size_t begin, size_t end) {
  Box box{begin, end};
  for (size_t i = begin; i < end; ++i) {
    Colour c = Unpacked(entries[i].colour);
    box.pixels += entries[i].count;
    for (int ch = 0; ch < 3; ++ch) {
      box.low[ch] = std::min(box.low[ch], c.c[ch]);
      box.high[ch] = std::max(box.high[ch], c.c[ch]);
    }
  }
  return box;
}

// Median cut: the box with most pixels times extent is cut where half of its pixels lie on
// either side along its longest channel, until there are `wanted` boxes or none can be cut.
std::vector<Colour> MedianCut(std::vector<Entry>& entries, int wanted) {
  std::vector<Box> boxes{MakeBox(entries, 0, entries.size())};
  while (static_cast<int>(boxes.size()) < wanted) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.Priority() < b.Priority(); });
    if (widest->Priority() < 0) break;
    Box box = *widest;
    int ch = box.LongestChannel();
    int shift = 16 - 8 * ch;
    std::sort(entries.begin() + box.begin, entries.begin() + box.end, [shift](const Entry& a, const Entry& b) {
      uint32_t x = (a.colour >> shift) & 0xFF, y = (b.colour >> shift) & 0xFF;
      return x != y ? x < y : a.colour < b.colour;
    });
    uint64_t seen = 0;
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      seen += entries[i].count;
      cut = i + 1;
      if (2 * seen >= box.pixels) break;
    }
    *widest = MakeBox(entries, box.begin, cut);
    boxes.push_back(MakeBox(entries, cut, box.end));
  }
  std::vector<Colour> out;
  for (const Box& box : boxes) {
    int64_t sum[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      Colour c = Unpacked(entries[i].colour);
      for (int ch = 0; ch < 3; ++ch) sum[ch] += int64_t{c.c[ch]} * entries[i].count;
    }
    Colour mean;
    for (int ch = 0; ch < 3; ++ch)
      mean.c[ch] = static_cast<int32_t>((sum[ch] + static_cast<int64_t>(box.pixels / 2)) / static_cast<int64_t>(box.pixels));
    out.push_back(mean);
  }
  return out;
}

// Nearest entry of a table sorted along the channel in which its colours spread most: the
// search walks out from the pixel's value in that channel and stops once the difference there
// alone is farther than the best found.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<Colour>& table) {
    int64_t widest = -1;
    for (int ch = 0; ch < 3; ++ch) {
      int64_t sum = 0, squares = 0, n = static_cast<int64_t>(table.size());
      for (const Colour& c : table) {
        sum += c.c[ch];
        squares += int64_t{c.c[ch]} * c.c[ch];
      }
      int64_t spread = kWeight[ch] * (n * squares - sum * sum);
      if (spread > widest) {
        widest = spread;
        axis_ = ch;
      }
    }
    for (size_t i = 0; i < table.size(); ++i) sorted_.push_back({table[i], static_cast<uint8_t>(i)});
    std::sort(sorted_.begin(), sorted_.end(), [this](const Item& a, const Item& b) {
      return a.colour.c[axis_] != b.colour.c[axis_] ? a.colour.c[axis_] < b.colour.c[axis_] : a.index < b.index;
    });
  }
  uint8_t Find(const Colour& c) const {
    int axis = axis_;
    auto start = std::lower_bound(sorted_.begin(), sorted_.end(), c.c[axis],
                                  [axis](const Item& item, int32_t v) { return item.colour.c[axis] < v; });
    int64_t best = INT64_MAX;
    uint8_t index = 0;
    auto consider = [&](const Item& item) {
      int64_t d = Distance(item.colour, c);
      if (d < best || (d == best && item.index < index)) {
        best = d;
        index = item.index;
      }
    };
    for (auto it = start; it != sorted_.end(); ++it) {
      int64_t d = it->colour.c[axis] - c.c[axis];
      if (kWeight[axis] * d * d > best) break;
      consider(*it);
    }
    for (auto it = start; it != sorted_.begin();) {
      --it;
      int64_t d = it->colour.c[axis] - c.c[axis];
      if (kWeight[axis] * d * d > best) break;
      consider(*it);
    }
    return index;
  }

 private:
  struct Item {
    Colour colour;
    uint8_t index;
  };
  int axis_ = 0;
  std::vector<Item> sorted_;
};

uint32_t RgbOf(uint32_t colourRef) {
  return ((colourRef & 0xFF) << 16) | (colourRef & 0xFF00) | ((colourRef >> 16) & 0xFF);
}

// Moves each of the picture's own colours to the mean of the colours nearest to it (a step of
// k-means), which mends what the cuts along box edges left rough.
void Refine(const std::vector<Entry>& entries, std::vector<Colour>& table, size_t ownEnd) {
  NearestColour nearest(table);
  std::vector<std::array<int64_t, 4>> sums(table.size(), std::array<int64_t, 4>{});
  for (const Entry& e : entries) {
    Colour c = Unpacked(e.colour);
    std::array<int64_t, 4>& s = sums[nearest.Find(c)];
    for (int ch = 0; ch < 3; ++ch) s[ch] += int64_t{c.c[ch]} * e.count;
    s[3] += e.count;
  }
  for (size_t i = kFirstOwnEntry; i < ownEnd; ++i)
    if (sums[i][3] > 0)
      for (int ch = 0; ch < 3; ++ch) table[i].c[ch] = static_cast<int32_t>((sums[i][ch] + sums[i][3] / 2) / sums[i][3]);
}

}  // namespace

writer::Bytes EightBitDib(const RgbPicture& picture) {
  size_t pixels = static_cast<size_t>(picture.width) * picture.height;
  std::unordered_map<uint32_t, uint32_t> counts;
  for (size_t i = 0; i < pixels; ++i) ++counts[Packed(&picture.rgb[3 * i])];
  for (uint32_t s : kStaticColours) counts.erase(RgbOf(s));  // they have their entries already
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  for (const auto& [colour, count] : counts) entries.push_back({colour, count});
  // The map's order is the library's: sorting makes the result the same everywhere.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.colour < b.colour; });

  std::vector<Colour> own;
  if (entries.size() <= kOwnColours) {
    for (const Entry& e : entries) own.push_back(Unpacked(e.colour));
  } else {
    std::vector<Entry> cut = entries;
    own = MedianCut(cut, kOwnColours);
  }
  std::vector<Colour> table(256, OfColourRef(kStaticColours[0]));
  for (size_t i = 0; i < 10; ++i) {
    table[i] = OfColourRef(kStaticColours[i]);
    table[246 + i] = OfColourRef(kStaticColours[10 + i]);
  }
  std::copy(own.begin(), own.end(), table.begin() + kFirstOwnEntry);
  // Two steps bring most of the gain; pictures with very many colours (photographs) skip them
  // to keep a build quick.
  constexpr size_t kRefinedColours = 1 << 17;
  if (entries.size() > kOwnColours && entries.size() <= kRefinedColours)
    for (int step = 0; step < 2; ++step) Refine(entries, table, kFirstOwnEntry + own.size());

  NearestColour nearest(table);
  std::unordered_map<uint32_t, uint8_t> found;
  std::vector<uint8_t> indexes(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t key = Packed(&picture.rgb[3 * i]);
    auto it = found.find(key);
    if (it == found.end()) it = found.emplace(key, nearest.Find(Unpacked(key))).first;
    indexes[i] = it->second;
  }
  std::vector<uint32_t> colours;
  for (const Colour& c : table) colours.push_back(ColourRef(c));
  return PaletteDib(picture.width, picture.height, colours, indexes);
}

}  // namespace lading::authoring
