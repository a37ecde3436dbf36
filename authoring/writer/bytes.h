// Little-endian serialisation helpers shared by the record writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lading::writer {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }
inline void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutBytes(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}
// The text and its terminating NUL.
inline void PutText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
// Overwrites the u32 at `at` (which must already exist).
inline void SetU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// The u32 at `at` (which must exist).
inline uint32_t GetU32(const Bytes& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in.at(at + i);
  return v;
}

// Size of a serialised part as the u32 the format stores; throws when it does not fit.
uint32_t SizeField(size_t size);

}  // namespace lading::writer
