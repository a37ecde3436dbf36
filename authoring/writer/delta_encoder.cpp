#include "writer/delta_encoder.h"

#include <cstring>
#include <vector>

namespace lading::writer {
namespace {

constexpr int kHashBytes = 4;
constexpr int kHashBits = 20;
constexpr int kChainDepth = 32;
constexpr uint32_t kGoodEnough = 256;  // a match this long ends the search
constexpr uint32_t kLazyBelow = 64;
constexpr uint32_t kNone = 0xFFFFFFFFu;

uint32_t HashAt(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return (v * 2654435761u) >> (32 - kHashBits);
}

struct Match {
  uint32_t start = kNone;  // in the base
  uint32_t length = 0;
  int gain = 0;            // bytes saved over inserting the same bytes
};

class Matcher {
 public:
  Matcher(const Bytes& base, const Bytes& target) : base_(base), target_(target) {
    head_.assign(size_t{1} << kHashBits, kNone);
    if (base.size() < kHashBytes) return;
    chain_.assign(base.size(), kNone);
    for (uint32_t i = 0; i + kHashBytes <= base.size(); ++i) {
      uint32_t h = HashAt(&base[i]);
      chain_[i] = head_[h];
      head_[h] = i;
    }
  }

  // The best copy for target position `at`, given the writer's offset costs and the base
  // position that would continue the previous copy.
  Match Best(size_t at, const DeltaCommandWriter& writer, uint32_t continuing) const {
    Match best;
    if (at + kHashBytes > target_.size()) return best;
    Consider(at, continuing, writer, &best);
    uint32_t candidate = head_[HashAt(&target_[at])];
    for (int depth = 0; candidate != kNone && depth < kChainDepth; ++depth) {
      if (best.length >= kGoodEnough) break;
      Consider(at, candidate, writer, &best);
      candidate = chain_[candidate];
    }
    return best;
  }

 private:
  void Consider(size_t at, uint32_t start, const DeltaCommandWriter& writer, Match* best) const {
    if (start == kNone || start >= base_.size()) return;
    size_t limit = std::min(base_.size() - start, target_.size() - at);
    uint32_t length = 0;
    while (length < limit && base_[start + length] == target_[at + length]) ++length;
    if (length < 2) return;
    // A literal byte costs about one byte; a copy its command byte and its offset.
    int gain = static_cast<int>(length) - 1 - writer.OffsetCost(start);
    if (gain > best->gain) *best = Match{start, length, gain};
  }

  const Bytes& base_;
  const Bytes& target_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> chain_;
};

}  // namespace

DeltaContent EncodeDeltaContent(const Bytes& base, const Bytes& target) {
  DeltaCommandWriter writer;
  Matcher matcher(base, target);
  size_t at = 0, literalFrom = 0;
  uint32_t continuing = 0;  // the base position that continues the previous copy
  size_t continuedAt = 0;   // the target position it belongs to
  auto follow = [&](size_t position) {
    uint64_t start = uint64_t{continuing} + (position - continuedAt);
    return start < base.size() ? static_cast<uint32_t>(start) : kNone;
  };
  while (at < target.size()) {
    Match m = matcher.Best(at, writer, follow(at));
    if (m.gain < 2) {
      ++at;
      continue;
    }
    // Lazy matching: a clearly better copy one byte on costs this byte as a literal. A long
    // copy is taken as it is: looking further rarely pays for the search.
    if (m.length < kLazyBelow && matcher.Best(at + 1, writer, follow(at + 1)).gain > m.gain + 1) {
      ++at;
      continue;
    }
    // Extend backward over literal bytes that the base holds too.
    while (at > literalFrom && m.start > 0 && base[m.start - 1] == target[at - 1]) {
      --at;
      --m.start;
      ++m.length;
    }
    writer.Insert(target.data() + literalFrom, at - literalFrom);
    writer.Copy(m.start, m.length);
    at += m.length;
    literalFrom = at;
    continuing = m.start + m.length;
    continuedAt = at;
  }
  writer.Insert(target.data() + literalFrom, target.size() - literalFrom);
  return writer.Finish();
}

Bytes EncodeDelta(const Bytes& base, const Bytes& target, Effort effort) {
  return EncodeDeltaData(EncodeDeltaContent(base, target), effort);
}

}  // namespace lading::writer
