// A fresh temporary folder for a test, made the same way for the native and the Wine tests.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

#include <string>

namespace lading_test {

// A fresh empty folder under the temporary folder, unique per call, with its final separator
// ("\" under Windows, "/" natively) so that names are appended directly.
inline std::string MakeTempFolder(const char* tag) {
#ifdef _WIN32
  static int counter = 0;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  for (;;) {
    std::string folder = std::string(temp) + "lt_" + tag + "_" +
                         std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder + "\\";
  }
#else
  std::string pattern = std::string("/tmp/lt_") + tag + "_XXXXXX";
  if (!mkdtemp(&pattern[0])) return std::string();
  return pattern + "/";
#endif
}

}  // namespace lading_test
