#include "platform/file_time.h"

#include <chrono>

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Ticks = duration<int64_t, std::ratio<1, 10000000>>;  // FILETIME's 100 ns

// How far the file clock's epoch lies from the system clock's (the Unix epoch). C++17 has no
// conversion between the two clocks; their epochs differ by a whole number of seconds in
// every library (libstdc++ counts from 2174, MSVC from 1601), so the difference of two
// readings taken together, rounded to seconds, is that offset exactly, on every run.
seconds FileClockOffset() {
  static const seconds offset = [] {
    auto file = fs::file_time_type::clock::now().time_since_epoch();
    auto system = system_clock::now().time_since_epoch();
    return round<seconds>(duration_cast<nanoseconds>(file) - duration_cast<nanoseconds>(system));
  }();
  return offset;
}

}  // namespace

uint64_t ToFileTime(fs::file_time_type time) {
  Ticks sinceUnixEpoch = floor<Ticks>(time.time_since_epoch() - FileClockOffset());
  int64_t ticks = sinceUnixEpoch.count() + static_cast<int64_t>(kFileTimeAtUnixEpoch);
  return ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
}

}  // namespace lading::authoring
