/*
 * Drives the installer engine over its global gState to extract files the way an installation
 * does. OpenEngineStream resets gState, allocates the path buffers, loads the package and opens
 * the source file. It must succeed before ExtractWithEngine is called. CloseEngineStream closes
 * the file, frees the package and buffers, and resets gState again.
 */
#include "engine_extraction.h"

#include "package/decompress.h"
#include "package/package.h"
#include "package/payload_stream.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading_bench {
namespace {

using lading::gState;

// Each of these gState path pointers gets a zeroed buffer of 2 * kPathCapacity bytes on open and
// is released on close.
char** PathBuffers[] = {&gState.sourcePath,      &gState.packagePath, &gState.installFolder,
                        &gState.workPath,        &gState.scratchPath, &gState.currentFilePath,
                        &gState.uninstallerPath, &gState.uninstallerFolder};

}  // namespace

bool OpenEngineStream(const std::string& setupPath) {
  lading::ResetInstallState(&gState);
  for (char** buffer : PathBuffers)
    *buffer = static_cast<char*>(lading::AllocateZeroed(2 * lading::kPathCapacity));
  gState.screenWidth = 1024;
  gState.screenHeight = 768;
  // A path that could not fit with its terminator in kPathCapacity is refused before it is copied.
  if (setupPath.size() >= lading::kPathCapacity) return false;
  lading::CopyText(gState.sourcePath, setupPath.c_str(), lading::kPathCapacity);
  if (!lading::LoadPackage()) return false;
  // StartInstallation opens the stream on a copy of the setup path.
  gState.sourceFile = lading::OpenExistingFile(gState.packagePath, lading::OpenMode::ReadShared);
  return lading::IsValidFile(gState.sourceFile);
}

void CloseEngineStream() {
  lading::CloseFile(&gState.sourceFile);
  lading::FreePackage();
  for (char** buffer : PathBuffers) lading::Release(*buffer);
  lading::ResetInstallState(&gState);
}

bool ExtractWithEngine(const std::vector<PackedFile>& files,
                       const std::vector<std::string>& outputs, std::string* error) {
  for (size_t i = 0; i < files.size(); ++i) {
    const PackedFile& file = files[i];
    // Positions the engine's payload stream at the file's method byte; any nonzero result counts
    // as failure.
    if (lading::SeekPayload(file.dataOffset) != 0) {
      *error = "SeekPayload failed for " + file.name;
      return false;
    }
    lading::FileHandle output = lading::CreateFileForWrite(outputs[i].c_str());
    lading::u32 written = 0, checksum = 0;
    int result =
        lading::ExtractStream(output, &gState.sourceFile, file.packedSize, &written, &checksum);
    bool closed = lading::CloseFile(&output);
    // Every check must pass: stream result, output closed, size and checksum. A short or corrupt
    // extraction fails the batch even when ExtractStream reports StreamOk.
    if (result != lading::StreamOk || !closed || written != file.size ||
        checksum != file.checksum) {
      *error = "ExtractStream gave result " + std::to_string(result) + " for " + file.name;
      return false;
    }
  }
  return true;
}

}  // namespace lading_bench
