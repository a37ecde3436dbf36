#include "writer/strongest_deflate.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

namespace lading::writer {

namespace {

// libdeflate's highest level: its near-optimal parser, many passes over each block.
constexpr int kHighestLevel = 12;

struct CompressorRelease {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

Bytes CompressZlibStrongest(const Bytes& plain) {
  // One compressor per call: the files are packed on all cores at once, and a compressor
  // holds state that only one thread may use.
  std::unique_ptr<libdeflate_compressor, CompressorRelease> compressor(
      libdeflate_alloc_compressor(kHighestLevel));
  if (!compressor) throw std::runtime_error("zlib-max compression: out of memory");
  Bytes out(libdeflate_zlib_compress_bound(compressor.get(), plain.size()));
  size_t size = libdeflate_zlib_compress(compressor.get(), plain.data(), plain.size(), out.data(),
                                         out.size());
  // 0 means the output did not fit, which the bound rules out; never store a cut stream.
  if (size == 0) throw std::runtime_error("zlib-max compression failed");
  out.resize(size);
  return out;
}

}  // namespace lading::writer
