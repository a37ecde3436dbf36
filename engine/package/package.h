// The package loader: finds the package behind the engine image, reads its records into
// buffers owned by gState, checks every offset they hold, and selects a language.
#pragma once

#include "core/outcome.h"
#include "platform/file.h"
#include "platform/types.h"

namespace lading {

struct ChunkHeader {
  u16 id;
  u16 flags;
  u32 length;
};

// Results of ReadChunk.
enum ChunkResult : i32 {
  ChunkRead = 0,
  ChunkReadError = 3,  // the file could not be read, or the record runs past its end
  ChunkNoMemory = 5,   // the buffer cannot be allocated
  ChunkDataError = kOutcomeInvalidData  // the compressed form does not unpack to its announced size
};

// Largest unpacked size a compressed record may announce. Records are settings, bitmaps,
// texts and the uninstaller; the size field is untrusted, so anything larger is refused
// before an allocation is attempted.
constexpr u32 kMaxUnpackedRecordSize = 64u << 20;

bool LoadPackage();
void FreePackage();
u32 FindPackage(FileHandle file);
// Length of the setup file's part up to and including the payload's size field; 0 when the
// package or its payload record cannot be found.
u32 PackagePrefixLength(FileHandle file);
bool ReadChunkHeader(FileHandle file, ChunkHeader* header);
i32 ReadChunk(FileHandle* file, const ChunkHeader& header, u8** buffer, u32* size);
void SelectLanguage(i32 group);
void DefaultFolder(const u8* record, u32 recordSize);

// Text field `fieldAt` of a language record (one of kLanguageTextFields), or null when the
// field is 0 or does not name a terminated text inside the record.
const char* RecordText(const u8* record, u32 recordSize, u32 fieldAt);

}  // namespace lading
