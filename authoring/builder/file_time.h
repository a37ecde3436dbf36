// Source files' last write times in the form the package stores them: a Windows FILETIME,
// 100-nanosecond intervals since 1 January 1601 (UTC).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lading::authoring {

// Intervals of 100 ns between 1601-01-01 and the Unix epoch, 1970-01-01.
constexpr uint64_t kFileTimeAtUnixEpoch = 116444736000000000ull;

// A time of std::filesystem's clock as a FILETIME; times before 1601 give 0. Precision is
// what the platform's library keeps (nanoseconds on Linux, whole seconds with mingw).
uint64_t ToFileTime(std::filesystem::file_time_type time);

// The last write time of `path`, or nothing when it cannot be read.
std::optional<uint64_t> LastWriteFileTime(const std::filesystem::path& path);

}  // namespace lading::authoring
