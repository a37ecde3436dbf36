// What the package builder takes besides the project, for native tests that build a setup
// without the Windows programs: an engine image that is only an "MZ" header and zeros, and an
// uninstaller image of filler bytes.
#pragma once

#include "builder/build_package.h"

namespace lading_test {

inline lading::authoring::BuildInputs StandInBuildInputs() {
  lading::authoring::BuildInputs in;
  in.engineImage = lading::writer::Bytes(4096, 0);
  in.engineImage[0] = 'M';
  in.engineImage[1] = 'Z';
  in.uninstallerImage = lading::writer::Bytes(2048, 0x55);
  return in;
}

}  // namespace lading_test
