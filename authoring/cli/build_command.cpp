/*
 * Turns the build command's options into a setup program. RunBuild parses the -D definitions,
 * reads the project file with them, reports its warnings (or fails on them under --strict), gets
 * the engine and uninstaller images, then builds, writes and optionally signs the setup and prints
 * a summary. The images come from the bytes built into lading only when no engine folder is named;
 * otherwise they are read from a folder found by FindEngineFolder. Every failure returns 1, except
 * a malformed -D, which returns 2.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "builder/build_package.h"
#include "builder/code_signing.h"
#include "cli/commands.h"
#include "platform/platform.h"
#include "project/project_file.h"

namespace lading::cli {
namespace {

namespace fs = std::filesystem;

#ifndef LADING_DEFAULT_ENGINE_DIR
// Empty when the build names no build tree: the last step of FindEngineFolder then yields an empty
// folder, and engine.exe is looked for in the current folder.
#define LADING_DEFAULT_ENGINE_DIR ""
#endif

// engine.exe is looked for where --engine says, in $LADING_ENGINE_DIR, in the lading program
// itself, beside the lading program, then in the build tree this lading was built from.
std::string FindEngineFolder(const std::string& given, const char* programPath) {
  // An explicit --engine wins over the environment, and the environment wins over the program's
  // own folder.
  if (!given.empty()) return given;
  if (const char* env = std::getenv("LADING_ENGINE_DIR")) return env;
  // The folder beside lading is taken only when it actually holds engine.exe; otherwise the build
  // tree's folder is returned without checking it.
  fs::path self = authoring::ProgramFile(programPath);
  std::error_code ec;
  if (fs::exists(self.parent_path() / "engine.exe", ec)) return self.parent_path().u8string();
  return LADING_DEFAULT_ENGINE_DIR;
}

// True when --engine or $LADING_ENGINE_DIR names a folder. The environment variable counts even
// when it is set to an empty string.
bool FolderNamed(const BuildOptions& options) {
  return !options.engineFolder.empty() || std::getenv("LADING_ENGINE_DIR");
}

// An unreadable file and an empty file both give empty bytes, which RunBuild treats as "cannot
// read".
writer::Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return writer::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int RunBuild(const BuildOptions& givenOptions, const char* programPath) {
  BuildOptions options = givenOptions;
  authoring::PlaceholderValues defines;
  for (const std::string& define : options.defines) {
    size_t equals = define.find('=');
    // "=VALUE" (empty name) and a word without "=" are refused. "NAME=" is accepted with an empty
    // value, and a repeated NAME keeps the last value given.
    if (equals == 0 || equals == std::string::npos) {
      std::fprintf(stderr, "lading: -D %s: give NAME=VALUE\n", define.c_str());
      return 2;
    }
    defines[define.substr(0, equals)] = define.substr(equals + 1);
  }
  auto read = authoring::ReadProjectFile(options.projectPath, defines);
  if (auto* error = std::get_if<authoring::ProjectError>(&read)) {
    std::fprintf(stderr, "%s\n", error->DescribeAll().c_str());
    // DescribeAll covers the first error and those in `more`, so the count is one more than `more`
    // holds, e.g. 2 further errors print "3 errors".
    if (!error->more.empty()) std::fprintf(stderr, "%zu errors\n", error->more.size() + 1);
    return 1;
  }
  const authoring::Project& project = std::get<authoring::Project>(read);
  for (const authoring::ProjectError& warning : project.warnings)
    std::fprintf(stderr, "%s%s\n", options.strict ? "" : "warning: ", warning.Describe().c_str());
  if (options.strict && !project.warnings.empty()) {
    std::fprintf(stderr, "lading: --strict: %zu warnings are errors\n", project.warnings.size());
    return 1;
  }
  // The project's output name is resolved against the project's own folder, not the current
  // folder.
  if (options.outputPath.empty())
    options.outputPath = project.outputName.empty()
                             ? "setup.exe"
                             : (fs::u8path(project.folder) / fs::u8path(project.outputName)).u8string();
  authoring::BuildInputs inputs;
  // The built-in images serve only when no folder is named. With no built-in uninstaller, an
  // uninstaller is not read from any folder either, so uninstallerImage stays empty.
  if (options.embeddedEngine && !FolderNamed(options)) {
    inputs.engineImage.assign(options.embeddedEngine,
                              options.embeddedEngine + options.embeddedEngineSize);
    if (project.includeUninstaller && options.embeddedUninstaller)
      inputs.uninstallerImage.assign(options.embeddedUninstaller,
                                     options.embeddedUninstaller + options.embeddedUninstallerSize);
  } else {
    fs::path engineFolder = fs::u8path(FindEngineFolder(options.engineFolder, programPath));
    inputs.engineImage = ReadBytes(engineFolder / "engine.exe");
    // Only engine.exe is required; a missing uninstaller.exe leaves uninstallerImage empty without
    // an error here.
    if (inputs.engineImage.empty()) {
      std::fprintf(stderr, "lading: cannot read %s (use --engine FOLDER)\n",
                   (engineFolder / "engine.exe").u8string().c_str());
      return 1;
    }
    if (project.includeUninstaller)
      inputs.uninstallerImage = ReadBytes(engineFolder / "uninstaller.exe");
  }

  // Progress goes to stderr only when it is a terminal and --quiet is off, so redirected output
  // gets no carriage-return lines.
  bool terminal = !options.loudness.quiet && authoring::ErrorStreamIsTerminal();
  authoring::BuildProgress progress;
  if (terminal)
    progress = [](uint32_t done, uint32_t total) {
      // Blanks rather than an escape sequence clear the line: a Windows console before
      // Windows 10 prints escape sequences as they are.
      std::fprintf(stderr, "\rcompressing %u/%u", done, total);
      // On the last step the 40 blanks overwrite the "compressing n/m" line, and the cursor
      // returns to its start for the summary.
      if (done == total) std::fprintf(stderr, "\r%40s\r", "");
    };
  try {
    authoring::SigningOptions signing = options.signing;
    bool sign = authoring::SigningRequested(signing);
    if (signing.productName.empty()) signing.productName = project.productName;
    fs::path output = fs::u8path(options.outputPath);
    // The uninstaller is signed before BuildSetup, because its image goes inside the setup. The
    // setup itself can only be signed once it is written (below).
    if (sign && !inputs.uninstallerImage.empty())
      inputs.uninstallerImage = authoring::SignProgramImage(
          signing, inputs.uninstallerImage, fs::absolute(output).parent_path());
    authoring::BuildReport report;
    writer::SetupFile setup = authoring::BuildSetup(project, inputs, &report, progress);
    authoring::WriteSetupFiles(setup, options.outputPath);
    if (sign) authoring::SignProgramFile(signing, output);
    if (options.loudness.verbose) {
      std::fprintf(stderr, "engine: %s, %zu bytes\n",
                   FolderNamed(options) || !options.embeddedEngine ? "from a folder" : "built into lading",
                   inputs.engineImage.size());
      for (size_t i = 0; i < setup.dataFiles.size(); ++i)
        std::fprintf(stderr, "%s: %zu bytes\n",
                     writer::DataFileName(options.outputPath, static_cast<uint32_t>(i + 1)).c_str(),
                     setup.dataFiles[i].size());
    }
    if (!options.loudness.quiet) {
      // Stored size as a percentage of the unpacked size, e.g. 400 stored of 1000 unpacked gives
      // 40.0%. With no unpacked bytes, 100.0 is shown rather than dividing by zero.
      double ratio = report.unpackedBytes ? 100.0 * report.storedBytes / report.unpackedBytes : 100.0;
      std::string parts = setup.dataFiles.empty() ? "" : ", " + std::to_string(setup.dataFiles.size()) + " data files";
      std::fprintf(stderr, "%s: %u source files, %llu bytes stored as %llu (%.1f%%)%s\n",
                   options.outputPath.c_str(), report.files,
                   static_cast<unsigned long long>(report.unpackedBytes),
                   static_cast<unsigned long long>(report.storedBytes), ratio, parts.c_str());
    }
  } catch (const authoring::BuildError& e) {
    // The error is located at its own file, or else at the project file, with ":line" added only
    // when the line is non-zero, e.g. "app.toml:12".
    std::string where = (e.file.empty() ? options.projectPath : e.file) + (e.line ? ":" + std::to_string(e.line) : "");
    std::fprintf(stderr, "%s: %s\n", where.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace lading::cli
