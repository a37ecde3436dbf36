// lading: makes setup programs (build) and looks into them (inspect, verify, extract).
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/embedded_images.h"
#include "platform/platform.h"

#ifndef LADING_VERSION
#define LADING_VERSION "0.0.0"
#endif

namespace {

// One line per built-in image: its size and CRC-32, so that a publisher can tell which
// engine a lading carries (the same figures as `crc32 engine.exe` on the engine it was made with).
std::string DescribeImage(const char* name, lading::cli::EmbeddedImage image) {
  if (!image.bytes) return std::string(name) + ": not built in (found with --engine or beside lading)\n";
  char line[160];
  unsigned long crc = crc32(0L, image.bytes, static_cast<uInt>(image.size));
  std::snprintf(line, sizeof line, "%s: built in, %zu bytes, CRC-32 %08lx\n", name, image.size, crc);
  return line;
}

}  // namespace

int main(int argc, char** givenArgv) {
  // Every path inside the tool is UTF-8; on Windows only the wide command line has them so.
  std::vector<std::string> arguments = lading::authoring::Utf8Arguments(argc, givenArgv);
  lading::cli::EmbeddedImage engine = lading::cli::EmbeddedEngine();
  lading::cli::EmbeddedImage uninstaller = lading::cli::EmbeddedUninstaller();
  std::string version = "lading " LADING_VERSION "\n" + DescribeImage("engine.exe", engine) +
                        DescribeImage("uninstaller.exe", uninstaller);
  version.pop_back();

  lading::cli::BuildOptions build;
  build.embeddedEngine = engine.bytes;
  build.embeddedEngineSize = engine.size;
  build.embeddedUninstaller = uninstaller.bytes;
  build.embeddedUninstallerSize = uninstaller.size;
  return lading::cli::RunCommandLine(arguments, version, build);
}
