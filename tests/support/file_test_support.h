// File helpers shared by the native and the Wine tests: presence, contents and writing of a
// whole file, and paths compared as Windows compares them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <ctype.h>
#include <stdint.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lading_test {

using Bytes = std::vector<uint8_t>;

inline bool PathExists(const std::string& path) {
#ifdef _WIN32
  // The C runtime's stat refuses a folder named with a trailing backslash; Windows does not.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat st;
  return stat(path.c_str(), &st) == 0;
#endif
}

// The file's bytes; empty when there is no file.
inline Bytes ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's bytes as text; empty when there is no file.
inline std::string ReadWholeText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's bytes, or "<none>" when there is no file.
inline std::string FileContents(const std::string& path) {
  if (!PathExists(path)) return "<none>";
  return ReadWholeText(path);
}

inline void WriteWholeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// n bytes that are the same for the same seed and compress about as well as program code
// (a 61-letter alphabet): enough data that a test can watch an installation in progress.
inline std::string SeededContent(size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) % 61);
  }
  return s;
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// `text` with ASCII letters in lower case: Windows compares file names without case.
inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace lading_test
