/*
 * Times two interchangeable ways of extracting batches, pairing their runs so both see the same
 * machine load. Each round makes a temporary folder, runs every batch once per way in alternating
 * order, and then removes the folder. The result combines the median of the per-pair time ratios
 * with the sum of each way's fastest per-batch times. Any failure ends the run with ok left false.
 */
#include "paired_timing.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace lading_bench {
namespace {

using Clock = std::chrono::steady_clock;

// Uses TMPDIR when it is set and non-empty, otherwise /tmp. An empty result means mkdtemp failed.
std::string MakeTempFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lading_bench_XXXXXX";
  return mkdtemp(&pattern[0]) ? pattern : std::string();
}

// Seconds of one batch of one way, or a negative value when it failed.
double TimeBatch(const Way& way, size_t batch, const std::vector<std::string>& outputs) {
  std::string error;
  Clock::time_point start = Clock::now();
  bool ok = way.run(batch, outputs, &error);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (ok) return seconds;
  std::fprintf(stderr, "%s: %s\n", way.name, error.c_str());
  return -1;
}

}  // namespace

PairedTiming TimePaired(const Way (&ways)[2], const std::vector<size_t>& batchFileCounts,
                        int rounds) {
  PairedTiming result;
  std::vector<double> ratios;
  std::vector<double> fastest[2];
  for (auto& f : fastest) f.assign(batchFileCounts.size(), 1e300);
  for (int round = 0; round < rounds; ++round) {
    std::string folder = MakeTempFolder();
    // If the folder cannot be created, the result is returned with ok false.
    if (folder.empty()) return result;
    for (size_t batch = 0; batch < batchFileCounts.size(); ++batch) {
      double seconds[2];
      for (int k = 0; k < 2; ++k) {
        // The first way alternates with both round and batch. In round 0, batch 0 starts with way
        // 0 and batch 1 with way 1. In round 1, batch 0 starts with way 1.
        int w = static_cast<int>((round + batch + k) % 2);
        // Every way writes new files, as an installation does: none replaces another's.
        std::vector<std::string> outputs;
        for (size_t i = 0; i < batchFileCounts[batch]; ++i)
          outputs.push_back(folder + "/" + std::to_string(w) + "_" + std::to_string(batch) + "_" +
                            std::to_string(i));
        seconds[w] = TimeBatch(ways[w], batch, outputs);
        if (seconds[w] < 0) {
          std::filesystem::remove_all(folder);
          return result;
        }
      }
      // fastest starts at 1e300, so the first real time always replaces it.
      for (int w = 0; w < 2; ++w) fastest[w][batch] = std::min(fastest[w][batch], seconds[w]);
      // A zero time for way 1 yields no ratio, which avoids a division by zero.
      if (seconds[1] > 0) ratios.push_back(seconds[0] / seconds[1]);
    }
    std::filesystem::remove_all(folder);
  }
  if (ratios.empty()) return result;
  std::sort(ratios.begin(), ratios.end());
  size_t n = ratios.size();
  // For an even count the two middle values are averaged. With 4 ratios, that is (ratios[1] +
  // ratios[2]) / 2.
  result.medianRatio = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  result.pairs = n;
  for (int w = 0; w < 2; ++w)
    for (double seconds : fastest[w]) result.bestSeconds[w] += seconds;
  result.ok = true;
  return result;
}

}  // namespace lading_bench
