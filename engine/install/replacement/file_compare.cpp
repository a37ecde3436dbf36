/*
 * Decides whether a file on disk already holds the expected content. It either compares it byte
 * for byte with a work file or checksums it with NameHash. Both checks demand the exact size, and
 * any failed open, allocation or short read counts as a mismatch.
 */
#include "install/replacement/file_compare.h"

#include <string.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "core/name_hash.h"

namespace lading {
namespace {

constexpr u32 kCompareBlock = 8192;
constexpr u32 kChecksumBlock = 16384;

// Reads both files in step from their current positions, which are the starts of the freshly
// opened handles.
bool SameBlocks(FileHandle a, FileHandle b, u32 size, u8* bufferA, u8* bufferB) {
  for (u32 left = size; left > 0;) {
    u32 n = left < kCompareBlock ? left : kCompareBlock;
    if (!ReadExact(a, bufferA, n) || !ReadExact(b, bufferB, n)) return false;
    if (memcmp(bufferA, bufferB, n) != 0) return false;
    left -= n;
  }
  return true;
}

}  // namespace

bool FilesAreIdentical(const char* existing, const char* workFile, u32 size) {
  FileHandle a = OpenExistingFile(existing, OpenMode::ReadShared);
  FileHandle b = InvalidFile();
  u8* buffers = nullptr;
  bool identical = false;
  // A size mismatch is settled before the work file is even opened.
  if (IsValidFile(a) && FileSize(a) == size) {
    b = OpenExistingFile(workFile, OpenMode::ReadShared);
    // The work file was checked against the entry's size, but an old or foreign file of the
    // same name must not pass for it.
    if (IsValidFile(b) && FileSize(b) == size) {
      // One block is split into two halves, one for each file.
      buffers = static_cast<u8*>(Allocate(2 * kCompareBlock));
      identical = buffers && SameBlocks(a, b, size, buffers, buffers + kCompareBlock);
    }
  }
  Release(buffers);
  CloseFile(&b);
  CloseFile(&a);
  return identical;
}

bool ExistingFileMatches(const char* path, u32 size, u32 checksum) {
  FileHandle file = OpenExistingFile(path, OpenMode::ReadShared);
  u8* buffer = nullptr;
  bool matches = false;
  if (IsValidFile(file) && FileSize(file) == size) {
    buffer = static_cast<u8*>(Allocate(kChecksumBlock));
    u32 sum = 0;
    u32 left = size;
    while (buffer && left > 0) {
      u32 n = left < kChecksumBlock ? left : kChecksumBlock;
      if (!ReadExact(file, buffer, n)) break;
      // Each block's sum seeds the next. An empty file reads nothing and matches only a checksum
      // of 0.
      sum = NameHash(buffer, n, sum);
      left -= n;
    }
    // Requiring left == 0 keeps a read that stopped early from matching.
    matches = buffer && left == 0 && sum == checksum;
  }
  Release(buffer);
  CloseFile(&file);
  return matches;
}

}  // namespace lading
