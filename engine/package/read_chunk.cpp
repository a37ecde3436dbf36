#include "package/decompress.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "platform/memory.h"

namespace lading {
namespace {

i32 ChunkResultOf(i32 streamResult) {
  if (streamResult == StreamNoMemory) return ChunkNoMemory;
  if (streamResult == StreamReadError) return ChunkReadError;
  return ChunkDataError;
}

// Compressed form: u32 unpacked size, method byte, stream. The unpacked size is untrusted:
// it is capped before anything is allocated, and the stream must produce exactly that many
// bytes.
i32 ReadCompressed(FileHandle* file, const ChunkHeader& header, u8** buffer, u32* size) {
  // A method byte with no stream behind it cannot be a record of any kind.
  if (header.length <= kCompressedHeaderSize) return ChunkDataError;
  u8 field[4];
  if (!ReadExact(*file, field, sizeof field)) return ChunkReadError;
  u32 unpacked = ReadU32(field + kUnpackedSizeAt);
  if (unpacked > kMaxUnpackedRecordSize) return ChunkNoMemory;
  u8* data = static_cast<u8*>(Allocate(unpacked));
  if (!data) return ChunkNoMemory;
  u32 produced = 0;
  i32 result = InflateToMemory(data, file, unpacked, header.length - kPackedMethodAt, &produced);
  if (result == StreamOk && produced != unpacked) result = StreamDataError;
  if (result != StreamOk) {
    Release(data);
    return ChunkResultOf(result);
  }
  *buffer = data;
  if (size) *size = unpacked;
  return ChunkRead;
}

}  // namespace

bool ReadChunkHeader(FileHandle file, ChunkHeader* header) {
  u8 bytes[kChunkHeaderSize];
  if (!ReadExact(file, bytes, sizeof bytes)) return false;
  header->id = ReadU16(bytes + kChunkIdAt);
  header->flags = ReadU16(bytes + kChunkFlagsAt);
  header->length = ReadU32(bytes + kChunkLengthAt);
  return true;
}

// On entry `file` is positioned at the record's data. On exit `*buffer` holds the record's
// data (decompressed when the record is Compressed) and `*size` its size, and ChunkRead is
// returned; on any error no buffer is left and `*buffer` is null.
i32 ReadChunk(FileHandle* file, const ChunkHeader& header, u8** buffer, u32* size) {
  *buffer = nullptr;
  if (size) *size = 0;
  u32 fileSize = FileSize(*file), at = FilePosition(*file);
  if (fileSize == 0xFFFFFFFFu || at == 0xFFFFFFFFu || at > fileSize ||
      header.length > fileSize - at)
    return ChunkReadError;
  if (header.flags & Compressed) return ReadCompressed(file, header, buffer, size);
  u8* data = static_cast<u8*>(Allocate(header.length));
  if (!data) return ChunkNoMemory;
  if (!ReadExact(*file, data, header.length)) {
    Release(data);
    return ChunkReadError;
  }
  *buffer = data;
  if (size) *size = header.length;
  return ChunkRead;
}

}  // namespace lading
