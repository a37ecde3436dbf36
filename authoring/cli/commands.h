#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "builder/code_signing.h"

namespace lading::cli {

// lading's exit codes, and no others.
constexpr int kExitDone = 0;
constexpr int kExitInput = 1;  // the project or setup program is wrong, or a file cannot be read or written
constexpr int kExitUsage = 2;  // the command line is wrong

// --quiet: nothing but errors; --verbose: each file named as it is handled.
struct Loudness {
  bool quiet = false;
  bool verbose = false;
};

struct BuildOptions {
  std::string projectPath;
  // Empty: the project's [output] file, else setup.exe in the current folder.
  std::string outputPath;
  std::vector<std::string> defines;  // -D NAME=VALUE
  bool strict = false;               // warnings fail the build
  std::string engineFolder;
  Loudness loudness;
  authoring::SigningOptions signing;
  // The images built into the lading program (null when it has none): used when neither
  // --engine nor $LADING_ENGINE_DIR names a folder.
  const unsigned char* embeddedEngine = nullptr;
  std::size_t embeddedEngineSize = 0;
  const unsigned char* embeddedUninstaller = nullptr;
  std::size_t embeddedUninstallerSize = 0;
};

struct ReadOptions {
  std::string setupPath;
  std::string directory;
  int language = 0;
  bool showTexts = false;
  Loudness loudness;
  uint32_t codePage = 1252;  // of the names and texts in the package
  std::string piecesFolder;  // where the download pieces are; empty: they are not read
};

// Parses `arguments` (the program's own path first) and runs the command they name; returns
// one of the exit codes above. `versionText` is what --version prints.
int RunCommandLine(const std::vector<std::string>& arguments, const std::string& versionText,
                   BuildOptions build);

// Each returns the process exit code: 0 done, 1 the input is wrong or damaged.
int RunBuild(const BuildOptions& options, const char* programPath);
int RunInspect(const ReadOptions& options);
int RunVerify(const ReadOptions& options);
int RunExtract(const ReadOptions& options);

}  // namespace lading::cli
