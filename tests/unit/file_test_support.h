// Whole-file helpers shared by the native and the Wine tests: presence, contents and writing
// of a file.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <fstream>
#include <sstream>
#include <string>

namespace lading_test {

inline bool PathExists(const std::string& path) {
#ifdef _WIN32
  // The C runtime's stat refuses a folder named with a trailing backslash; Windows does not.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat st;
  return stat(path.c_str(), &st) == 0;
#endif
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes, or "<none>" when there is no file.
inline std::string FileContents(const std::string& path) {
  if (!PathExists(path)) return "<none>";
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lading_test
