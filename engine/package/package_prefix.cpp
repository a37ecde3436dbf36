// The leading part of a setup file that a temporary copy keeps: everything up to the
// payload's size field, so the copy holds the engine and every record but no file data.
#include "formats/package_format.h"
#include "package/package.h"
#include "platform/memory.h"
#include "core/install_state.h"

namespace lading {

// On entry `file` is the open setup file. Returns the offset just after the payload record's
// size field, or 0 when the magic, a record header or that field is missing or a record's
// length runs past the end of the file. The search window of FindPackage is released: only
// the loader keeps it.
u32 PackagePrefixLength(FileHandle file) {
  u32 size = FileSize(file);
  u32 at = FindPackage(file);
  Release(gState.packageWindow);
  if (!at || size == 0xFFFFFFFFu || !SeekFile(file, at)) return 0;
  for (;;) {
    ChunkHeader header;
    if (!ReadChunkHeader(file, &header)) return 0;
    at += kChunkHeaderSize;
    if (header.id == PayloadChunk) return size - at >= kPayloadCountSize ? at + kPayloadCountSize : 0;
    // A length past the end would also wrap the position round and the walk would not end.
    if (header.length > size - at) return 0;
    at += header.length;
    if (header.length != 0 && !SeekFile(file, at)) return 0;
  }
}

}  // namespace lading
