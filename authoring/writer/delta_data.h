// Writing delta data (byte map in formats/delta_format.h): the command stream made from a
// sequence of inserts and copies in their shortest forms, and the two blocks as stored.
#pragma once

#include <cstdint>

#include "writer/bytes.h"
#include "writer/chunks.h"

namespace lading::writer {

// The contents of the two blocks.
struct DeltaContent {
  Bytes commands;
  Bytes literals;
};

// Builds the command stream: literal bytes wait until the next copy (or the end) so that a
// short insert shares its command byte with the copy that follows it.
class DeltaCommandWriter {
 public:
  void Insert(const uint8_t* bytes, size_t count);
  // Appends `length` (at least 2) bytes of the base starting at `start`.
  void Copy(uint32_t start, uint32_t length);
  // Writes the literal bytes still waiting and returns the contents.
  DeltaContent Finish();
  // Bytes the offset of a copy starting at `start` would take now.
  int OffsetCost(uint32_t start) const;

 private:
  void PutInserts(size_t keep);
  void PutOffset(int64_t offset);
  DeltaContent content_;
  size_t pending_ = 0;  // literal bytes not yet covered by a command
  uint32_t basePosition_ = 0;
};

// The delta data as stored: the command block, then the literal block, each in the smallest of
// its plain, zlib and bzip2 forms.
Bytes EncodeDeltaData(const DeltaContent& content, Effort effort = Effort::Strongest);

}  // namespace lading::writer
