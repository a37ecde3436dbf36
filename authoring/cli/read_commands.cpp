// inspect, verify and extract come with the setup-file reader.
#include <cstdio>

#include "cli/commands.h"

namespace lading::cli {

int RunInspect(const ReadOptions&) { std::fprintf(stderr, "lading inspect: not available yet\n"); return 1; }
int RunVerify(const ReadOptions&) { std::fprintf(stderr, "lading verify: not available yet\n"); return 1; }
int RunExtract(const ReadOptions&) { std::fprintf(stderr, "lading extract: not available yet\n"); return 1; }

}  // namespace lading::cli
