// One interface over the two stream libraries, so that the decompression loops are written
// once. Library results become a StreamResult and, on failure, gState.dataErrorCode.
#pragma once

#include <bzlib.h>
#include <zlib.h>

#include "platform/types.h"

namespace lading {

struct StreamDecoder {
  u8 method;
  bool intoMemory;
  bool started;
  z_stream zlib;
  bz_stream bzip2;
};

enum DecodeStep { DecodeGoOn, DecodeEnded, DecodeFailed };

// StreamOk, or the failure (StreamDataError / StreamNoMemory) with dataErrorCode set.
i32 StartDecoder(StreamDecoder* decoder, u8 method, bool intoMemory);
void SetDecoderInput(StreamDecoder* decoder, const u8* at, u32 count);
void SetDecoderOutput(StreamDecoder* decoder, u8* at, u32 count);
u32 DecoderInputLeft(const StreamDecoder* decoder);
u32 DecoderOutputLeft(const StreamDecoder* decoder);
// One library call. `finishing`: no further input will come. On DecodeFailed `*result` is
// StreamDataError or StreamNoMemory and dataErrorCode holds the detail.
DecodeStep RunDecoder(StreamDecoder* decoder, bool finishing, i32* result);
// Records in dataErrorCode that the stream produced more than its destination holds.
void RecordDecoderOverflow(const StreamDecoder* decoder);
void RecordDecoderStall(const StreamDecoder* decoder);
void EndDecoder(StreamDecoder* decoder);

}  // namespace lading
