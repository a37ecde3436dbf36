// Decompression of stored data: a file's data from the payload into an output file, and a
// record or piece of data into memory. Stored data is one StreamMethod byte and the stream.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

enum StreamResult : i32 {
  StreamOk = 0,
  StreamDataError = 1,  // unknown method, damaged or truncated stream, method byte unreadable
  StreamNoMemory = 2,
  StreamReadError = 3,
  StreamWriteError = 4
};

// Stage part of gState.dataErrorCode; the low byte is the library's (negative) result code.
enum DataErrorStage : u32 {
  ZlibInitIntoFile = 0x1000,
  ZlibIntoFile = 0x1100,
  Bzip2InitIntoFile = 0x2000,
  Bzip2IntoFile = 0x2100,
  ZlibInitIntoMemory = 0x3000,
  ZlibIntoMemory = 0x3100,
  Bzip2InitIntoMemory = 0x4000,
  Bzip2IntoMemory = 0x4100
};

constexpr u32 kStreamInputBlock = 8192;
constexpr u32 kStreamOutputBlock = 32768;

i32 ExtractStream(FileHandle output, FileHandle* input, u32 storedSize, u32* written,
                  u32* checksum);
i32 InflateToMemory(u8* destination, FileHandle* input, u32 capacity, u32 storedSize,
                    u32* produced = nullptr);
i32 StreamErrorOutcome(i32 result, const char* inputName, const char* outputName);

}  // namespace lading
