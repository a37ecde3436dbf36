// The last step before copying: the package source opened for the extraction loop.
#include "core/outcome.h"
#include "install/checks/start_installation.h"
#include "install/checks/pre_installation_checks.h"
#include "formats/package_format.h"
#include "platform/file.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/page_sequence.h"

namespace lading {
namespace {

// Opens the setup file as the payload stream's current file, positioned at payload offset 0.
// The stream starts again from the setup file's own part: an earlier installation of this
// run may have left it in a data file, and the part's size is read anew from its field.
bool OpenPackageSource() {
  CloseFile(&gState.sourceFile);
  CopyText(gState.packagePath, gState.sourcePath, kPathCapacity);
  gState.volumeIndex = 0;
  gState.volumeBase = 0;
  gState.pumpBudget = 0;
  gState.lastPumpTick = 0;
  FileHandle file = OpenExistingFile(gState.packagePath, OpenMode::ReadShared);
  u8 field[kPayloadCountSize];
  if (!IsValidFile(file) || !SeekFile(file, gState.payloadStart) ||
      !ReadExact(file, field, sizeof field)) {
    CloseFile(&file);
    return false;
  }
  gState.volumeSize = ReadU32(field);
  gState.volumeRemaining = gState.volumeSize;
  gState.sourceFile = file;
  return true;
}

}  // namespace

// On entry the package is loaded and a language selected. On exit, when true, the checks have
// passed, sourceFile is open at payload offset 0 and copyStarted is set; when false,
// outcomeCode says why and nothing is open.
bool StartInstallation() {
  // The extraction stops on PageResult 2 after each decompression: a value left from an
  // earlier page or run must not end this installation at its first file.
  gState.pageResult = kPageUndecided;
  gState.copyStarted = false;
  if (!RunPreInstallationChecks()) return false;
  if (!gState.sourcePath || !gState.packagePath || !OpenPackageSource()) {
    SetOutcome(kOutcomeCannotOpen, gState.packagePath ? gState.packagePath : nullptr);
    return false;
  }
  gState.copyStarted = true;
  return true;
}

}  // namespace lading
