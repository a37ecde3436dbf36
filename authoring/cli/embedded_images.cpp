#include "cli/embedded_images.h"

// The build names the two files (LADING_EMBEDDED_ENGINE, LADING_EMBEDDED_UNINSTALLER) and the
// assembler copies them in with .incbin: no generated source, and a rebuilt engine is picked
// up by recompiling this one file. The symbols get assembler names of their own, so that the
// leading underscore of i686 Windows names does not matter.
#if defined(LADING_EMBEDDED_ENGINE) && defined(LADING_EMBEDDED_UNINSTALLER)

#ifdef _WIN32
#define LADING_READ_ONLY_SECTION ".section .rdata,\"dr\"\n"
#else
#define LADING_READ_ONLY_SECTION ".section .rodata\n"
#endif

asm(LADING_READ_ONLY_SECTION
    ".balign 16\n"
    "lading_embedded_engine:\n"
    ".incbin \"" LADING_EMBEDDED_ENGINE "\"\n"
    "lading_embedded_engine_end:\n"
    ".balign 16\n"
    "lading_embedded_uninstaller:\n"
    ".incbin \"" LADING_EMBEDDED_UNINSTALLER "\"\n"
    "lading_embedded_uninstaller_end:\n"
    ".text\n");

extern "C" const unsigned char kEngineStart[] asm("lading_embedded_engine");
extern "C" const unsigned char kEngineEnd[] asm("lading_embedded_engine_end");
extern "C" const unsigned char kUninstallerStart[] asm("lading_embedded_uninstaller");
extern "C" const unsigned char kUninstallerEnd[] asm("lading_embedded_uninstaller_end");

namespace lading::cli {

EmbeddedImage EmbeddedEngine() {
  return {kEngineStart, static_cast<std::size_t>(kEngineEnd - kEngineStart)};
}
EmbeddedImage EmbeddedUninstaller() {
  return {kUninstallerStart, static_cast<std::size_t>(kUninstallerEnd - kUninstallerStart)};
}

}  // namespace lading::cli

#else

namespace lading::cli {

EmbeddedImage EmbeddedEngine() { return {nullptr, 0}; }
EmbeddedImage EmbeddedUninstaller() { return {nullptr, 0}; }

}  // namespace lading::cli

#endif
