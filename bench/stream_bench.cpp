// stream_bench CORPUS WORK [ROUNDS]: stores every file of the folder CORPUS into the payload
// of WORK/stream_bench_setup.exe (kept for later runs), then unpacks all of them ROUNDS times
// (default 3) in two ways, batch by batch in alternating order: through the engine's
// SeekPayload and ExtractStream, and through a plain zlib loop with the same block sizes and
// no checksum. Prints MB/s (unpacked bytes) of each and their ratio. Speed never fails the
// run: the exit code is 1 only when a way produced wrong output, 2 on bad arguments or input
// that cannot be read or packed.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "corpus_package.h"
#include "engine_extraction.h"
#include "paired_timing.h"
#include "plain_inflate.h"
#include "core/name_hash.h"

namespace {

using namespace lading_bench;
using Clock = std::chrono::steady_clock;

constexpr double kMegabyte = 1048576.0;
// About 4 MB of unpacked bytes per batch: long enough to time well, short enough that a
// burst of other work on the machine spoils only a few of the pairs.
constexpr uint64_t kBatchBytes = 4u << 20;

bool Pack(const std::string& corpus, const std::string& setupPath, CorpusPackage* package) {
  Clock::time_point start = Clock::now();
  try {
    *package = PackCorpus(corpus, setupPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stream_bench: %s\n", e.what());
    return false;
  }
  std::printf("packed the corpus in %.1f s\n",
              std::chrono::duration<double>(Clock::now() - start).count());
  return true;
}

// The kept package when it still fits the corpus and the engine loads it, else a new one;
// on true the engine's stream is open on it.
bool PreparePackage(const std::string& corpus, const std::string& setupPath,
                    CorpusPackage* package) {
  if (ReusePackage(corpus, setupPath, package)) {
    if (OpenEngineStream(setupPath)) return true;
    CloseEngineStream();  // kept from an older format of the package: make it anew
  }
  if (!Pack(corpus, setupPath, package)) return false;
  if (OpenEngineStream(setupPath)) return true;
  std::fprintf(stderr, "stream_bench: the engine cannot load %s\n", setupPath.c_str());
  CloseEngineStream();
  return false;
}

std::vector<std::vector<PackedFile>> Batches(const std::vector<PackedFile>& files) {
  std::vector<std::vector<PackedFile>> batches(1);
  uint64_t bytes = 0;
  for (const PackedFile& file : files) {
    if (bytes >= kBatchBytes) {
      batches.emplace_back();
      bytes = 0;
    }
    batches.back().push_back(file);
    bytes += file.size;
  }
  return batches;
}

// Reads the whole file once so that neither way pays for its first read from the disk.
void WarmCache(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  static char block[1 << 16];
  while (read(descriptor, block, sizeof block) > 0) {
  }
  close(descriptor);
}

// MB/s of the checksum alone, hashing output-sized blocks; the best of five passes.
double ChecksumSpeed() {
  static unsigned char block[32768];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<unsigned char>(i * 131 + 7);
  constexpr int kBlocksPerPass = 512;  // 16 MB
  double best = 1e300;
  lading::u32 hash = 0;
  for (int pass = 0; pass < 5; ++pass) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBlocksPerPass; ++i) hash = lading::NameHash(block, sizeof block, hash);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  volatile lading::u32 keep = hash;  // the passes must not be optimised away
  (void)keep;
  return kBlocksPerPass * sizeof block / kMegabyte / best;
}

void Report(const CorpusPackage& package, const PairedTiming& timing, int rounds,
            size_t batchCount) {
  double megabytes = package.unpackedBytes / kMegabyte;
  double engine = timing.bestSeconds[0], plain = timing.bestSeconds[1];
  std::printf("%d rounds of %zu batches, each batch done both ways in turn; MB/s of unpacked "
              "bytes, each batch at its fastest:\n",
              rounds, batchCount);
  std::printf("  SeekPayload + ExtractStream: %8.1f MB/s (%.3f s)\n", megabytes / engine, engine);
  std::printf("  plain zlib inflate to file:  %8.1f MB/s (%.3f s)\n", megabytes / plain, plain);
  double hashSpeed = ChecksumSpeed();
  std::printf("  checksum alone (NameHash):   %8.1f MB/s, %.1f%% of the plain loop's time\n",
              hashSpeed, 100.0 * (megabytes / hashSpeed) / plain);
  std::printf("ratio ExtractStream / plain inflate: %.3f (%+.1f%%), median of %zu batch pairs "
              "(fastest times: %.3f); goal: at most 1.10\n",
              timing.medianRatio, 100.0 * (timing.medianRatio - 1.0), timing.pairs,
              engine / plain);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stream_bench CORPUS WORK [ROUNDS]\n");
    return 2;
  }
  std::string corpus = argv[1], setupPath = std::string(argv[2]) + "/stream_bench_setup.exe";
  int rounds = argc > 3 ? atoi(argv[3]) : 3;
  if (rounds < 1) rounds = 1;

  CorpusPackage package;
  if (!PreparePackage(corpus, setupPath, &package)) return 2;
  std::printf("corpus: %zu files, %.1f MB unpacked, %.1f MB stored with zlib level 9 in %s\n",
              package.files.size(), package.unpackedBytes / kMegabyte,
              package.storedBytes / kMegabyte, setupPath.c_str());
  int descriptor = open(setupPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    CloseEngineStream();
    return 2;
  }
  WarmCache(setupPath);

  std::vector<std::vector<PackedFile>> batches = Batches(package.files);
  std::vector<size_t> batchFileCounts;
  for (const auto& batch : batches) batchFileCounts.push_back(batch.size());
  const Way ways[2] = {
      {"SeekPayload + ExtractStream",
       [&](size_t batch, const std::vector<std::string>& outputs, std::string* error) {
         return ExtractWithEngine(batches[batch], outputs, error);
       }},
      {"plain zlib inflate",
       [&](size_t batch, const std::vector<std::string>& outputs, std::string* error) {
         return InflatePlainly(descriptor, package.payloadDataStart, batches[batch], outputs,
                               error);
       }},
  };
  PairedTiming timing = TimePaired(ways, batchFileCounts, rounds);
  close(descriptor);
  CloseEngineStream();
  if (!timing.ok) return 1;
  Report(package, timing, rounds, batches.size());
  return 0;
}
