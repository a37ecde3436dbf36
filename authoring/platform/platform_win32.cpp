/*
 * The Windows side of the platform layer, where the system works in UTF-16. Utf8Arguments turns
 * the wide command line into UTF-8. RunProgram goes the other way: it widens each argument, quotes
 * it into one command line that the child's C runtime splits back into the same arguments, and
 * starts the child with standard output on NUL and input and error inherited. The other calls each
 * wrap one Win32 query.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/file_time.h"
#include "platform/platform.h"

namespace lading::authoring {

uint32_t ProcessNumber() { return GetCurrentProcessId(); }

bool ErrorStreamIsTerminal() {
  // A console answers GetConsoleMode; a pipe or a file does not.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::filesystem::path ProgramFile(const char* argv0) {
  // Long paths: grow the buffer while Windows fills it to the brim.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // The return value is the number of characters written. When it equals the buffer size the
    // path was cut short, so the buffer doubles and the call repeats: a 300-character path fills
    // all 260, then fits in 520 and is trimmed to 300.
    DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::filesystem::absolute(argv0);
    if (n < path.size()) {
      path.resize(n);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

std::optional<uint64_t> LastWriteFileTime(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // A FILETIME comes as two 32-bit halves, joined here into one count of 100-nanosecond intervals
  // since 1601.
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without the wide command line, the narrow argv is the only source left.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // With a length of -1 the count includes the terminating null, which the std::string does not
    // store; hence bytes - 1.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? bytes - 1 : 0, '\0');
    if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &text[0], bytes, nullptr, nullptr);
    out.push_back(text);
  }
  // CommandLineToArgvW returns one allocated block that the caller must release with LocalFree.
  LocalFree(wide);
  return out;
}

namespace {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], count);
  return wide;
}

// One argument quoted the way the C runtime's command-line parser splits it again:
// backslashes count only before a quote.
void AppendQuoted(std::wstring* line, const std::wstring& argument) {
  if (!line->empty()) line->push_back(L' ');
  line->push_back(L'"');
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are doubled, plus one more, only before a quote: one backslash and a quote
    // become three backslashes and the quote. Backslashes before any other character are copied as
    // they are.
    line->append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line->push_back(c);
  }
  line->append(2 * backslashes, L'\\');
  line->push_back(L'"');
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  std::wstring line;
  for (const std::string& a : arguments) AppendQuoted(&line, Widen(a));
  // For the child to receive the NUL handle as its standard output, the handle must be inheritable
  // and CreateProcessW must be told to inherit handles.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = nothing;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it is given the string's own buffer. With
  // no application name, the first token is looked up as a program, with PATH among the places
  // searched.
  BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &process);
  // Once the child has started it holds its own copy, so this handle is closed either way.
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The child's exit code is returned as it is; unlike the POSIX side, 127 is not mapped to -1.
  return static_cast<int>(code);
}

}  // namespace lading::authoring
