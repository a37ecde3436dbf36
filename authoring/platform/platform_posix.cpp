#include <unistd.h>

#include "platform/file_time.h"
#include "platform/platform.h"

namespace lading::authoring {

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

bool ErrorStreamIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::filesystem::path ProgramFile(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0) : self;
}

std::optional<uint64_t> LastWriteFileTime(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::file_time_type time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return ToFileTime(time);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace lading::authoring
