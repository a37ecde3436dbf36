// Turns a project into a setup program: compresses the files (on all cores), lays out the
// payload, writes the settings, language, file-table and uninstaller records, and assembles
// the engine image, the package and the data files.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "project/project.h"
#include "writer/setup_file.h"

namespace lading::authoring {

struct BuildInputs {
  writer::Bytes engineImage;
  writer::Bytes uninstallerImage;  // empty: the project must not ask for an uninstaller
};

struct BuildReport {
  uint32_t files = 0;
  uint64_t unpackedBytes = 0;
  uint64_t storedBytes = 0;
};

// (done, total) after each compressed file.
using BuildProgress = std::function<void(uint32_t, uint32_t)>;

// A problem found while building, naming the project file's line where one applies, and
// the file when the key was written in a file that the project includes.
struct BuildError : std::runtime_error {
  BuildError(const std::string& message, int line = 0) : std::runtime_error(message), line(line) {}
  // At the place where `key` was written: "key: message".
  BuildError(const SourcePlace& place, const std::string& key, const std::string& message)
      : std::runtime_error(key + ": " + message), line(place.line), file(place.file) {}
  int line;
  std::string file;
};

// The whole file at `path`; a BuildError of the project file's `line` when it cannot be read.
writer::Bytes ReadWholeFile(const std::string& path, int line);

writer::SetupFile BuildSetup(const Project& project, const BuildInputs& inputs,
                             BuildReport* report, const BuildProgress& progress = {});

// Writes the setup program and its data files next to it. Each goes to a temporary name first
// and is renamed into place only when everything was written, so an error leaves nothing
// half-written at the output path.
void WriteSetupFiles(const writer::SetupFile& setup, const std::string& outputPath);

}  // namespace lading::authoring
