#pragma once

#include <string>

namespace lading::cli {

struct BuildOptions {
  std::string projectPath;
  std::string outputPath = "setup.exe";
  std::string engineFolder;
  bool quiet = false;
};

struct ReadOptions {
  std::string setupPath;
  std::string directory;
  int language = 0;
  bool showTexts = false;
  uint32_t codePage = 1252;  // of the names and texts in the package
};

// Each returns the process exit code: 0 done, 1 the input is wrong or damaged.
int RunBuild(const BuildOptions& options, const char* programPath);
int RunInspect(const ReadOptions& options);
int RunVerify(const ReadOptions& options);
int RunExtract(const ReadOptions& options);

}  // namespace lading::cli
