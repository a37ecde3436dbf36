/*
 * The POSIX side of the platform layer, where each call wraps one system facility. RunProgram
 * forks a child that points standard output at /dev/null and replaces itself with the program
 * through execvp, while the parent waits and turns the child's exit status into a code.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

#include "platform/file_time.h"
#include "platform/platform.h"

namespace lading::authoring {

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

bool ErrorStreamIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::filesystem::path ProgramFile(const char* argv0) {
  std::error_code ec;
  // /proc/self/exe exists on Linux; where reading it fails, argv0 is made absolute against the
  // current directory instead.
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

int RunProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    int nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) dup2(nothing, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit skips the atexit handlers and stdio buffers copied
    // from the parent, and 127 tells the parent the program could not be started.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt waitpid, so only EINTR retries the wait.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal counts as a failure, the same as one that never started.
  if (!WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  return code == 127 ? -1 : code;  // 127: the program was not found
}

}  // namespace lading::authoring
