// Comparing an existing file with a new one, and with the size and checksum an entry names,
// across the block sizes they are read in (8192 and 16384 bytes).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "install/replacement/file_compare.h"
#include "core/name_hash.h"
#include "temp_folder.h"

namespace lading {
namespace {

// Checks FilesAreIdentical, which compares two files with each other and with an expected size,
// and ExistingFileMatches, which compares one file's size and NameHash checksum with expected
// values. The sizes tested fall on both sides of the 8192- and 16384-byte block sizes. The fixture
// supplies two paths in a temporary folder and a pattern of bytes that changes with the position.
class FileCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = lading_test::MakeTempFolder("compare");
    ASSERT_FALSE(folder_.empty());
    a_ = folder_ + "a";
    b_ = folder_ + "b";
  }
  void TearDown() override {
    unlink(a_.c_str());
    unlink(b_.c_str());
    rmdir(folder_.c_str());
  }
  static std::string Bytes(size_t n) {
    std::string s(n, 0);
    // Adding i / 251 changes the pattern after every 251 bytes, so equal blocks at different
    // offsets hold different bytes. For example, i = 251 gives (1757 + 1) & 0xFF = 222.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is compared.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string folder_, a_, b_;
};

TEST_F(FileCompare, IdenticalOnlyWithTheEntrysSizeAndEveryByteEqual) {
  for (size_t size : {size_t(0), size_t(1), size_t(8192), size_t(8193), size_t(20000)}) {
    std::string bytes = Bytes(size);
    Write(a_, bytes);
    Write(b_, bytes);
    EXPECT_TRUE(FilesAreIdentical(a_.c_str(), b_.c_str(), static_cast<u32>(size))) << size;
    // Equal contents are still rejected when the size the entry names does not match.
    EXPECT_FALSE(FilesAreIdentical(a_.c_str(), b_.c_str(), static_cast<u32>(size + 1))) << size;
    if (size == 0) continue;
    std::string last = bytes;
    // Flipping the lowest bit of the final byte leaves every earlier byte equal. At size 8193,
    // only the second block differs.
    last[size - 1] = static_cast<char>(last[size - 1] ^ 1);  // differs in the last block only
    Write(b_, last);
    EXPECT_FALSE(FilesAreIdentical(a_.c_str(), b_.c_str(), static_cast<u32>(size))) << size;
    Write(b_, bytes + "x");  // the new file must not be longer either
    EXPECT_FALSE(FilesAreIdentical(a_.c_str(), b_.c_str(), static_cast<u32>(size))) << size;
  }
  unlink(b_.c_str());
  // With b_ deleted, the comparison must report false.
  EXPECT_FALSE(FilesAreIdentical(a_.c_str(), b_.c_str(), 20000)) << "no work file";
}

TEST_F(FileCompare, ExistingFileMatchesBySizeAndChecksumOverWholeBlocksAndTheRest) {
  for (size_t size : {size_t(1), size_t(16384), size_t(16385), size_t(40000)}) {
    std::string bytes = Bytes(size);
    Write(a_, bytes);
    // The expected checksum is NameHash over the whole content, which is what ExistingFileMatches
    // must reproduce block by block.
    u32 checksum = NameHash(bytes.data(), static_cast<u32>(size));
    EXPECT_TRUE(ExistingFileMatches(a_.c_str(), static_cast<u32>(size), checksum)) << size;
    EXPECT_FALSE(ExistingFileMatches(a_.c_str(), static_cast<u32>(size), checksum + 1)) << size;
    // A size one smaller must fail even with the right checksum. For size 1, this asks for a size
    // of 0.
    EXPECT_FALSE(ExistingFileMatches(a_.c_str(), static_cast<u32>(size - 1), checksum)) << size;
  }
  // A missing file never matches, even with a size and checksum of 0.
  EXPECT_FALSE(ExistingFileMatches((folder_ + "none").c_str(), 0, 0));
}

}  // namespace
}  // namespace lading
