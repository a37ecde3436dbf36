/*
 * Extracts corpus files with zlib and POSIX calls directly, bypassing the engine, as the plain
 * comparison way. For each file it seeks to the stream in the setup file, opens the output and
 * inflates there with InflateOne. InflateOne reads the stored bytes in input blocks and writes
 * every output block out. A file succeeds only when the stream ends properly and the written byte
 * count matches the recorded size.
 */
#include "plain_inflate.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "package/decompress.h"

namespace lading_bench {
namespace {

// Loops over partial writes. A zero or negative return is treated as failure rather than retried.
bool WriteAll(int descriptor, const unsigned char* at, size_t count) {
  while (count) {
    ssize_t n = write(descriptor, at, count);
    if (n <= 0) return false;
    at += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Loops over partial reads. End of file before count bytes arrive returns false.
bool ReadAll(int descriptor, unsigned char* at, size_t count) {
  while (count) {
    ssize_t n = read(descriptor, at, count);
    if (n <= 0) return false;
    at += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Inflates the `length` stream bytes at the descriptor's position into `output`; returns the
// number of bytes written, or -1.
long long InflateOne(int input, uint32_t length, int output, unsigned char* in,
                     unsigned char* out) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return -1;
  long long total = 0;
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    if (z.avail_in == 0) {
      uint32_t n = length < lading::kStreamInputBlock ? length : lading::kStreamInputBlock;
      // Running out of stored bytes before Z_STREAM_END leaves code short of stream end, so the
      // function returns -1.
      if (n == 0 || !ReadAll(input, in, n)) break;
      length -= n;
      z.next_in = in;
      z.avail_in = n;
    }
    // Each inflate call gets the whole output block afresh, because the previous block has already
    // been written out.
    z.next_out = out;
    z.avail_out = lading::kStreamOutputBlock;
    code = inflate(&z, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) break;
    size_t produced = lading::kStreamOutputBlock - z.avail_out;
    if (!WriteAll(output, out, produced)) break;
    total += static_cast<long long>(produced);
  }
  inflateEnd(&z);
  return code == Z_STREAM_END ? total : -1;
}

}  // namespace

bool InflatePlainly(int descriptor, uint32_t payloadDataStart,
                    const std::vector<PackedFile>& files,
                    const std::vector<std::string>& outputs, std::string* error) {
  unsigned char in[lading::kStreamInputBlock];
  // The output block is static and shared by every call, while the input block lives on the stack.
  static unsigned char out[lading::kStreamOutputBlock];
  for (size_t i = 0; i < files.size(); ++i) {
    const PackedFile& file = files[i];
    // The stream starts after the method byte.
    off_t at = static_cast<off_t>(payloadDataStart) + file.dataOffset + 1;
    if (lseek(descriptor, at, SEEK_SET) != at) {
      *error = "cannot seek to " + file.name;
      return false;
    }
    int output = open(outputs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    long long written =
        output < 0 ? -1 : InflateOne(descriptor, file.packedSize - 1, output, in, out);
    bool closed = output >= 0 && close(output) == 0;
    // A size mismatch, an inflate error (-1) or a failed open or close all fail the batch.
    if (written != file.size || !closed) {
      *error = "plain inflate failed for " + file.name;
      return false;
    }
  }
  return true;
}

}  // namespace lading_bench
