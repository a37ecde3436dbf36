// The names a download is made of, apart from the files they name: a piece's address and
// file name, the "file://" form of a folder, the temporary download folder's candidates, and
// the percentage reached after part of a download.
#pragma once

#include "platform/types.h"

namespace lading {

// `prefix` followed by `dataOffset` in decimal and ".bin": a piece's address when `prefix` is
// the download location, its file when `prefix` is the download folder. False when that does
// not fit `capacity` (a cut name would be another piece).
bool FormPieceName(char* out, u32 capacity, const char* prefix, u32 dataOffset);

// The local path that a "file://" address names: what follows "file://" with every "/" turned
// into "\", from the drive letter before its first ":\" on. False when `address` does not start
// with "file://" (any case), has no ":\", or the path does not fit `capacity`.
bool FileAddressToPath(const char* address, char* path, u32 capacity);

// Candidate `number` of the download folder: `tempFolder`, a "\" when it lacks one, and
// "velltmp" followed by `number`. False when that does not fit `capacity`.
bool FormDownloadFolderName(char* out, u32 capacity, const char* tempFolder, u32 number);

// from + (to - from) × done / total, truncated; `from` when `total` is 0.
u32 PercentBetween(u32 from, u32 to, u32 done, u32 total);

}  // namespace lading
