#include "package/stream_decoder.h"

#include <string.h>

#include "package/decompress.h"
#include "formats/package_format.h"
#include "platform/memory.h"
#include "core/install_state.h"

namespace {
// Set when libbz2 reports a broken internal invariant (see bz_internal_error below).
bool gBzip2Broken;
}  // namespace

// The engine's libbz2 is built without its stdio layer and then reports an internal
// inconsistency through this function instead of printing and aborting; it expects the
// program to provide it. The stream in hand is treated as damaged rather than trusted further.
// (The library of native builds keeps its own reporting and never calls this.)
extern "C" void bz_internal_error(int) { gBzip2Broken = true; }

namespace lading {
namespace {

// zlib checks only the major digit of the version it is given; the engine asks for the
// interface of 1.1.3, the oldest it relies on.
const char kZlibInterfaceVersion[] = "1.1.3";

// Both libraries allocate through the engine's allocator, so their memory obeys the same
// compact-and-retry rule and counts as "exhausted" exactly when the engine's would.
voidpf ZlibAllocate(voidpf, uInt items, uInt size) {
  if (size && items > 0xFFFFFFFFu / size) return Z_NULL;
  return Allocate(items * size);
}
void ZlibRelease(voidpf, voidpf block) { Release(block); }

void* Bzip2Allocate(void*, int items, int size) {
  if (items < 0 || size < 0) return nullptr;
  u32 n = static_cast<u32>(items), s = static_cast<u32>(size);
  if (s && n > 0xFFFFFFFFu / s) return nullptr;
  return Allocate(n * s);
}
void Bzip2Release(void*, void* block) { Release(block); }

u32 Stage(const StreamDecoder* d, bool init) {
  if (d->method == ZlibMethod)
    return d->intoMemory ? (init ? ZlibInitIntoMemory : ZlibIntoMemory)
                         : (init ? ZlibInitIntoFile : ZlibIntoFile);
  return d->intoMemory ? (init ? Bzip2InitIntoMemory : Bzip2IntoMemory)
                       : (init ? Bzip2InitIntoFile : Bzip2IntoFile);
}

void RecordLibraryCode(const StreamDecoder* d, bool init, int code) {
  gState.dataErrorCode = Stage(d, init) + static_cast<u8>(code);
}

bool IsMemoryCode(const StreamDecoder* d, int code) {
  return d->method == ZlibMethod ? code == Z_MEM_ERROR : code == BZ_MEM_ERROR;
}

}  // namespace

i32 StartDecoder(StreamDecoder* d, u8 method, bool intoMemory) {
  memset(d, 0, sizeof(*d));
  d->method = method;
  d->intoMemory = intoMemory;
  int code;
  if (method == ZlibMethod) {
    d->zlib.zalloc = ZlibAllocate;
    d->zlib.zfree = ZlibRelease;
    code = inflateInit_(&d->zlib, kZlibInterfaceVersion, static_cast<int>(sizeof(z_stream)));
    if (code == Z_OK) d->started = true;
  } else if (method == Bzip2Method) {
    d->bzip2.bzalloc = Bzip2Allocate;
    d->bzip2.bzfree = Bzip2Release;
    code = BZ2_bzDecompressInit(&d->bzip2, 0, 0);
    if (code == BZ_OK) d->started = true;
  } else {
    return StreamDataError;
  }
  if (d->started) return StreamOk;
  RecordLibraryCode(d, true, code);
  return IsMemoryCode(d, code) ? StreamNoMemory : StreamDataError;
}

void SetDecoderInput(StreamDecoder* d, const u8* at, u32 count) {
  if (d->method == ZlibMethod) {
    d->zlib.next_in = const_cast<Bytef*>(at);
    d->zlib.avail_in = count;
  } else {
    d->bzip2.next_in = reinterpret_cast<char*>(const_cast<u8*>(at));
    d->bzip2.avail_in = count;
  }
}

void SetDecoderOutput(StreamDecoder* d, u8* at, u32 count) {
  if (d->method == ZlibMethod) {
    d->zlib.next_out = at;
    d->zlib.avail_out = count;
  } else {
    d->bzip2.next_out = reinterpret_cast<char*>(at);
    d->bzip2.avail_out = count;
  }
}

u32 DecoderInputLeft(const StreamDecoder* d) {
  return d->method == ZlibMethod ? d->zlib.avail_in : d->bzip2.avail_in;
}

u32 DecoderOutputLeft(const StreamDecoder* d) {
  return d->method == ZlibMethod ? d->zlib.avail_out : d->bzip2.avail_out;
}

DecodeStep RunDecoder(StreamDecoder* d, bool finishing, i32* result) {
  int code;
  if (d->method == ZlibMethod) {
    code = inflate(&d->zlib, finishing ? Z_FINISH : Z_NO_FLUSH);
    if (code == Z_STREAM_END) return DecodeEnded;
    if (code == Z_OK) return DecodeGoOn;
    // With the finishing flush, "no progress possible" while output room is left means the
    // stream stopped before its end: a truncated stream.
    if (code == Z_BUF_ERROR && !(finishing && d->zlib.avail_out != 0)) return DecodeGoOn;
  } else {
    gBzip2Broken = false;
    code = BZ2_bzDecompress(&d->bzip2);
    if (gBzip2Broken) code = BZ_DATA_ERROR;
    if (code == BZ_STREAM_END) return DecodeEnded;
    if (code == BZ_OK) {
      // bzip2 returns BZ_OK both when its output is full and when it wants input; with the
      // input used up and room left, the end marker is missing.
      if (!(finishing && d->bzip2.avail_in == 0 && d->bzip2.avail_out != 0)) return DecodeGoOn;
      code = BZ_UNEXPECTED_EOF;
    }
  }
  RecordLibraryCode(d, false, code);
  *result = IsMemoryCode(d, code) ? StreamNoMemory : StreamDataError;
  return DecodeFailed;
}

void RecordDecoderOverflow(const StreamDecoder* d) {
  RecordLibraryCode(d, false, d->method == ZlibMethod ? Z_BUF_ERROR : BZ_OUTBUFF_FULL);
}

void RecordDecoderStall(const StreamDecoder* d) {
  RecordLibraryCode(d, false, d->method == ZlibMethod ? Z_BUF_ERROR : BZ_UNEXPECTED_EOF);
}

void EndDecoder(StreamDecoder* d) {
  if (!d->started) return;
  if (d->method == ZlibMethod)
    inflateEnd(&d->zlib);
  else
    BZ2_bzDecompressEnd(&d->bzip2);
  d->started = false;
}

}  // namespace lading
