// engine.exe and uninstaller.exe as built into the lading program itself, so that an
// installed lading needs no build tree and no --engine.
#pragma once

#include <cstddef>

namespace lading::cli {

struct EmbeddedImage {
  const unsigned char* bytes;  // null when this lading was built without it
  std::size_t size;
};

EmbeddedImage EmbeddedEngine();
EmbeddedImage EmbeddedUninstaller();

}  // namespace lading::cli
