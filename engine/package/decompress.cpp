#include "package/decompress.h"

#include "formats/package_format.h"
#include "package/payload_stream.h"
#include "package/stream_decoder.h"
#include "platform/memory.h"
#include "core/install_state.h"
#include "core/name_hash.h"

namespace lading {
namespace {

// Where the decompressed bytes go: an output file through a 32768-byte buffer (counted and
// checksummed), or a caller's buffer of fixed capacity.
struct Destination {
  bool intoMemory;
  FileHandle file;
  u8* block;
  u32 capacity;
  u32 count;
  u32 checksum;
  u8 probe;  // one byte beyond a full memory destination, to see whether more would come
  bool probing;
};

// The bytes of the stream after the method byte: the stored size less the method byte, or,
// when the size is not known (0), what is left of the input file.
bool StreamLength(FileHandle input, u32 storedSize, u32* length) {
  if (storedSize) {
    *length = storedSize - 1;
    return true;
  }
  u32 size = FileSize(input), at = FilePosition(input);
  if (size == 0xFFFFFFFFu || at == 0xFFFFFFFFu) return false;
  *length = size > at ? size - at : 0;
  return true;
}

i32 FlushToFile(Destination* out, u32 produced) {
  if (produced == 0) return StreamOk;
  if (WriteAll(out->file, out->block, produced) != WriteResult::Written) return StreamWriteError;
  out->checksum = NameHash(out->block, produced, out->checksum);
  out->count += produced;
  return StreamOk;
}

// Decodes `length` bytes of `input` with `method` into `out`. On entry `out` is prepared and
// the method byte has been read; on exit the decoder is released and the result returned.
i32 DecodeInto(Destination* out, FileHandle* input, u8 method, u32 length) {
  u8* inputBlock = static_cast<u8*>(Allocate(kStreamInputBlock));
  if (!inputBlock) return StreamNoMemory;
  StreamDecoder decoder;
  i32 result = StartDecoder(&decoder, method, out->intoMemory);
  if (result != StreamOk) {
    Release(inputBlock);
    return result;
  }
  if (out->intoMemory && out->capacity == 0) out->probing = true;
  if (out->probing)
    SetDecoderOutput(&decoder, &out->probe, 1);
  else
    SetDecoderOutput(&decoder, out->block, out->capacity);
  u32 left = length;
  for (;;) {
    if (DecoderInputLeft(&decoder) == 0 && left > 0) {
      u32 n = left < kStreamInputBlock ? left : kStreamInputBlock;
      if (ReadPayload(input, inputBlock, n) != 0) {
        result = StreamReadError;
        break;
      }
      left -= n;
      SetDecoderInput(&decoder, inputBlock, n);
    }
    bool finishing = left == 0 && DecoderInputLeft(&decoder) == 0;
    u32 inBefore = DecoderInputLeft(&decoder), outBefore = DecoderOutputLeft(&decoder);
    DecodeStep step = RunDecoder(&decoder, finishing, &result);
    if (step == DecodeFailed) break;
    bool ended = step == DecodeEnded;
    u32 outLeft = DecoderOutputLeft(&decoder);
    bool moved = DecoderInputLeft(&decoder) != inBefore || outLeft != outBefore;
    if (!out->intoMemory) {
      if (outLeft == 0 || ended) {
        result = FlushToFile(out, out->capacity - outLeft);
        if (result != StreamOk) break;
        SetDecoderOutput(&decoder, out->block, out->capacity);
      }
    } else if (out->probing && outLeft == 0) {
      RecordDecoderOverflow(&decoder);
      result = StreamDataError;
      break;
    } else if (!out->probing && outLeft == 0 && !ended) {
      out->probing = true;
      SetDecoderOutput(&decoder, &out->probe, 1);
    }
    if (ended) {
      result = StreamOk;
      break;
    }
    // Neither library stalls while it has input and output room; if one ever did, looping
    // would hang the installation, so a call that moves nothing ends the stream as damaged.
    if (!moved) {
      RecordDecoderStall(&decoder);
      result = StreamDataError;
      break;
    }
  }
  if (out->intoMemory)
    out->count = out->probing ? out->capacity : out->capacity - DecoderOutputLeft(&decoder);
  EndDecoder(&decoder);
  Release(inputBlock);
  if (result == StreamOk && method == ZlibMethod) gState.dataErrorCode = 0;
  return result;
}

// Reads the method byte, then decodes the stream into `out` (whose file block is allocated
// here when it goes to a file). A stream of length 0 is an empty file, whatever its method.
i32 DecodeStoredData(Destination* out, FileHandle* input, u32 storedSize) {
  u8 method = NoMethod;
  u32 length = 0;
  if (ReadPayload(input, &method, 1) != 0) return StreamDataError;
  if (!StreamLength(*input, storedSize, &length)) return StreamReadError;
  if (length == 0) return StreamOk;
  if (method != ZlibMethod && method != Bzip2Method) return StreamDataError;
  if (out->intoMemory) return DecodeInto(out, input, method, length);
  out->capacity = kStreamOutputBlock;
  out->block = static_cast<u8*>(Allocate(kStreamOutputBlock));
  if (!out->block) return StreamNoMemory;
  i32 result = DecodeInto(out, input, method, length);
  Release(out->block);
  return result;
}

}  // namespace

// On entry `input` is positioned at the stored data's method byte and `storedSize` counts
// that byte (0: up to the end of the input file). On exit the decompressed bytes are in
// `output`, `written` and `checksum` (when given) describe what was written even after a
// failure, and the result is a StreamResult.
i32 ExtractStream(FileHandle output, FileHandle* input, u32 storedSize, u32* written,
                  u32* checksum) {
  Destination out = {};
  out.file = output;
  i32 result = DecodeStoredData(&out, input, storedSize);
  if (written) *written = out.count;
  if (checksum) *checksum = out.checksum;
  return result;
}

// On entry as ExtractStream; `destination` holds `capacity` bytes. On exit `produced` (when
// given) is the number of bytes stored; a stream that would produce more than `capacity` is
// a data error.
i32 InflateToMemory(u8* destination, FileHandle* input, u32 capacity, u32 storedSize,
                    u32* produced) {
  Destination out = {};
  out.intoMemory = true;
  out.block = destination;
  out.capacity = capacity;
  i32 result = DecodeStoredData(&out, input, storedSize);
  if (produced) *produced = out.count;
  return result;
}

}  // namespace lading
