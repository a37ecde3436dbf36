// lading's reader unpacks a file's stored data block by block and checks its size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "reader/stored_data.h"
#include "writer/setup_file.h"

namespace lading::reader {
namespace {

using writer::Method;

// A setup file whose payload is `stored` alone: the payload size field at offset 0.
class StoredDataTest : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  // Unpacks `stored`; the text of the error, or "" with `out` holding the bytes.
  std::string Unpack(const Bytes& stored, uint32_t expectedSize, Bytes* out, uint32_t* checksum) {
    std::ofstream file(path_, std::ios::binary);
    uint32_t n = static_cast<uint32_t>(stored.size());
    const char size[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                          static_cast<char>(n >> 24)};
    file.write(size, 4).write(reinterpret_cast<const char*>(stored.data()), n);
    file.close();
    SetupImage setup;
    setup.path = path_;
    setup.payloadSizeAt = 0;
    setup.payloadInSetup = n;
    try {
      PayloadReader payload(setup);
      *checksum = UnpackStored(payload, 0, n, expectedSize,
                               [out](const uint8_t* d, size_t s) { out->insert(out->end(), d, d + s); });
    } catch (const ReadError& e) {
      return e.what();
    }
    return "";
  }
  std::string path_ = "/tmp/lt_stored_" + std::to_string(getpid());
};

TEST_F(StoredDataTest, UnpacksWholeStreamsAcrossBlocks) {
  // Sizes at and around the reader's 1 MB blocks, where a decoder may finish its input before
  // its output.
  struct Case { Bytes content; Method method; writer::Effort effort = writer::Effort::Standard; };
  Bytes text((1u << 20) + 70000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("lading "[i % 7] + i / 5000 % 3);
  const Case cases[] = {
      {Bytes(2u << 20, 'a'), Method::Zlib},       {Bytes((1u << 20) + 1, 0), Method::Bzip2},
      {Bytes(3u << 20, 0), Method::Zlib},         {Bytes{'x'}, Method::Zlib},
      {text, Method::Zlib, writer::Effort::Strongest},
      {Bytes{'x'}, Method::Zlib, writer::Effort::Strongest},
  };
  for (const Case& c : cases) {
    writer::StoredFile stored = writer::StoreFile(c.content, c.method, c.effort);
    Bytes out;
    uint32_t checksum = 0;
    ASSERT_EQ(Unpack(stored.data, stored.size, &out, &checksum), "") << c.content.size();
    EXPECT_EQ(out, c.content);
    EXPECT_EQ(checksum, stored.checksum);
    EXPECT_EQ(checksum, ContinueChecksum(0, c.content.data(), c.content.size()));
  }
}

TEST_F(StoredDataTest, DamagedOrMisdescribedDataIsAnError) {
  Bytes content(100000, 'z');
  Bytes zlib = writer::StoreFile(content, Method::Zlib).data;
  Bytes cut(zlib.begin(), zlib.end() - 6);
  Bytes unknown = zlib;
  unknown[0] = 7;
  Bytes garbage = zlib;
  for (size_t i = 3; i < garbage.size(); ++i) garbage[i] ^= 0x5A;
  struct Case { const Bytes* stored; uint32_t expected; const char* error; };
  const Case cases[] = {
      {&cut, 100000, "ends inside its stream"},
      {&zlib, 99999, "more than the file's 99999 bytes"},
      {&zlib, 0xFFFFFFF0u, "unpacks to 100000 bytes"},  // nothing of that size is allocated
      {&unknown, 100000, "unknown compression method 7"},
      {&garbage, 100000, "damaged"},
  };
  for (const Case& c : cases) {
    Bytes out;
    uint32_t checksum = 0;
    std::string error = Unpack(*c.stored, c.expected, &out, &checksum);
    EXPECT_NE(error.find(c.error), std::string::npos) << "\"" << error << "\", expected " << c.error;
  }
}

}  // namespace
}  // namespace lading::reader
