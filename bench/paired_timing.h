// Times two ways of doing the same work batch by batch, alternating which way goes first.
// On a shared machine a burst of other work then falls on both ways of a pair alike, and the
// median of the per-batch ratios is not moved by the few pairs it hits.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lading_bench {

// Does batch `batch`, writing its files to `outputs`; false (with a message) when the output
// is wrong.
using BatchRun = std::function<bool(size_t batch, const std::vector<std::string>& outputs,
                                    std::string* error)>;

struct Way {
  const char* name;
  BatchRun run;
};

struct PairedTiming {
  bool ok = false;
  double bestSeconds[2] = {0, 0};  // of each way: its fastest time of every batch, added up
  double medianRatio = 0;          // of seconds(way 0) / seconds(way 1) over all pairs
  size_t pairs = 0;
};

// Runs `rounds` rounds over batches of the given file counts. Each round writes into a fresh
// temporary folder that is removed afterwards; creating and removing it is not timed.
PairedTiming TimePaired(const Way (&ways)[2], const std::vector<size_t>& batchFileCounts,
                        int rounds);

}  // namespace lading_bench
