#pragma once

#include <cstddef>
#include <string>

#include "builder/code_signing.h"

namespace lading::cli {

struct BuildOptions {
  std::string projectPath;
  std::string outputPath = "setup.exe";
  std::string engineFolder;
  bool quiet = false;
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
  uint32_t codePage = 1252;  // of the names and texts in the package
  std::string piecesFolder;  // where the download pieces are; empty: they are not read
};

// Each returns the process exit code: 0 done, 1 the input is wrong or damaged.
int RunBuild(const BuildOptions& options, const char* programPath);
int RunInspect(const ReadOptions& options);
int RunVerify(const ReadOptions& options);
int RunExtract(const ReadOptions& options);

}  // namespace lading::cli
