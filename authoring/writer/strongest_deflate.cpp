#include "writer/strongest_deflate.h"

#include <libdeflate.h>
#include <zopfli/zopfli.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace lading::writer {

namespace {

// libdeflate's highest level: its near-optimal parser, many passes over each block.
constexpr int kHighestLevel = 12;

// Zopfli's passes of cost-model refinement per block. On real files (binaries, libraries,
// sources) 3 passes cost about what 1 does (the block splitting before them dominates) and
// save a further 0.2 per cent; each pass past that adds its own time for less.
constexpr int kZopfliIterations = 3;

struct CompressorRelease {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

struct MallocRelease {
  void operator()(unsigned char* p) const { std::free(p); }
};

}  // namespace

Bytes CompressZlibLibdeflate(const Bytes& plain) {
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

Bytes CompressZlibZopfli(const Bytes& plain) {
  ZopfliOptions options;
  ZopfliInitOptions(&options);
  options.numiterations = kZopfliIterations;
  unsigned char* raw = nullptr;  // zopfli grows it with realloc; the caller frees it
  size_t size = 0;
  ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, plain.data(), plain.size(), &raw, &size);
  std::unique_ptr<unsigned char, MallocRelease> held(raw);
  // Zopfli has no failure result; a stream shorter than a zlib header and trailer is not one,
  // and is never stored.
  if (!held || size < 6) throw std::runtime_error("zlib-max compression failed");
  return Bytes(held.get(), held.get() + size);
}

Bytes CompressZlibStrongest(const Bytes& plain) {
  // Neither encoder wins on every input: zopfli's iterated cost model usually finds the
  // shorter parse, libdeflate's block splitting sometimes the cheaper blocks (long tables of
  // similar records). Both are deterministic, so the smaller of the two is too; a tie keeps
  // libdeflate's.
  Bytes viaLibdeflate = CompressZlibLibdeflate(plain);
  Bytes viaZopfli = CompressZlibZopfli(plain);
  return viaZopfli.size() < viaLibdeflate.size() ? viaZopfli : viaLibdeflate;
}

}  // namespace lading::writer
