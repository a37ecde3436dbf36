// The benchmark's package: every file of a corpus folder stored with zlib level 9 into the
// payload of one setup file. Packing takes far longer than the measurement, so the setup
// file is kept with an index of its files and reused while the corpus stays the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lading_bench {

// One corpus file as its FileEntry would describe it.
struct PackedFile {
  std::string name;     // path relative to the corpus folder
  uint32_t dataOffset;  // logical payload offset of the method byte
  uint32_t packedSize;  // method byte and stream
  uint32_t size;
  uint32_t checksum;
};

struct CorpusPackage {
  std::vector<PackedFile> files;
  uint64_t unpackedBytes = 0;
  uint64_t storedBytes = 0;
  uint32_t payloadDataStart = 0;  // setup file offset of payload offset 0
};

// Reads the regular files under `corpus` (in name order, skipping the corpus marker), stores
// them and writes the setup file to `setupPath`, with its index beside it. Throws on I/O
// errors.
CorpusPackage PackCorpus(const std::string& corpus, const std::string& setupPath);

// The package that PackCorpus wrote for this corpus, when its index is there and still
// describes the corpus (the marker of scripts/bench-corpus) and the setup file. False when
// the corpus must be packed again.
bool ReusePackage(const std::string& corpus, const std::string& setupPath, CorpusPackage* package);

}  // namespace lading_bench
