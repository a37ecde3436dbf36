#include "project/disc_media.h"

namespace lading::authoring {

std::optional<uint64_t> MediaCapacity(const std::string& name) {
  // A formatted 1.44 MB floppy: 2,847 free clusters of 512 bytes under FAT12 (1,474,560 bytes
  // raw, less the boot sector, two FATs and the root folder).
  if (name == "floppy") return 1457664;
  // CDs: 333,000 (74 minutes) and 360,000 (80 minutes) sectors of 2,048 bytes; a DVD-R of
  // 2,298,496 sectors. Each keeps 1 MB for the disc's file system and folders (ISO 9660 and
  // Joliet need far less for a handful of files).
  constexpr uint64_t kSector = 2048, kFileSystem = 1u << 20;
  if (name == "cd650") return 333000 * kSector - kFileSystem;
  if (name == "cd700") return 360000 * kSector - kFileSystem;
  if (name == "dvd") return 2298496 * kSector - kFileSystem;
  return std::nullopt;
}

}  // namespace lading::authoring
