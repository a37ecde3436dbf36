// Source files' last write times in the form the package stores them: a Windows FILETIME,
// 100-nanosecond intervals since 1 January 1601 (UTC).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lading::authoring {

// Intervals of 100 ns between 1601-01-01 and the Unix epoch, 1970-01-01.
constexpr uint64_t kFileTimeAtUnixEpoch = 116444736000000000ull;

// A time of std::filesystem's clock as a FILETIME; times before 1601 give 0.
uint64_t ToFileTime(std::filesystem::file_time_type time);

// The last write time of `path`, or nothing when it cannot be read. On Linux it comes from
// std::filesystem (nanoseconds, cut to 100 ns); on Windows straight from the file system,
// because mingw's std::filesystem goes through a 32-bit time_t on i686, which is wrong after
// January 2038 and keeps whole seconds only.
std::optional<uint64_t> LastWriteFileTime(const std::filesystem::path& path);

}  // namespace lading::authoring
