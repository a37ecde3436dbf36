// The names a download is made of and the percentages it reports: a piece's address and file,
// the "file://" form of a folder, the download folder's candidates, and progress inside a range.
#include <gtest/gtest.h>

#include <string>

#include "install/extraction/download_names.h"

namespace lading {
namespace {

// Each name is prefix, decimal offset and ".bin", and the capacity counts the terminator: "ab" +
// "12" + ".bin" is 8 characters, so 9 bytes fit exactly, while "abc" needs 10 and is refused.
TEST(DownloadNames, APieceIsNamedByItsDataOffsetAfterThePrefix) {
  struct Row { const char* prefix; u32 offset; u32 capacity; const char* name; const char* what; };
  const Row rows[] = {
      {"http://example.com/pkg/", 840, 64, "http://example.com/pkg/840.bin", "address"},
      {"C:\\TEMP\\velltmp1\\", 0, 64, "C:\\TEMP\\velltmp1\\0.bin", "offset 0"},
      {"", 4294967295u, 64, "4294967295.bin", "offsets from 2 GB on stay unsigned"},
      {"ab", 12, 9, "ab12.bin", "exactly fills the buffer"},
      {"abc", 12, 9, nullptr, "one character too long"},
      {"http://example.com/a-long-location/", 1, 16, nullptr, "the prefix alone does not fit"},
  };
  for (const Row& r : rows) {
    char out[64];
    bool formed = FormPieceName(out, r.capacity, r.prefix, r.offset);
    // out is compared only when a name was formed, so what it holds after a refusal is left
    // unchecked.
    EXPECT_EQ(formed, r.name != nullptr) << r.what;
    if (r.name) EXPECT_STREQ(out, r.name) << r.what;
  }
}

// The rows show the scheme matched without regard to case, anything between the slashes and the
// drive letter skipped, and each forward slash turned into a backslash; an address with no
// letter-colon pair is refused.
TEST(DownloadNames, AFileAddressNamesThePathFromItsDriveLetterOn) {
  struct Row { const char* address; const char* path; const char* what; };
  const Row rows[] = {
      {"file:///C:/pkg/840.bin", "C:\\pkg\\840.bin", "three slashes"},
      {"FILE://D:/Pieces/1.bin", "D:\\Pieces\\1.bin", "scheme in capitals, two slashes"},
      {"file://localhost/Z:/srv/x/7.bin", "Z:\\srv\\x\\7.bin", "a host before the drive"},
      {"file:///C:\\mixed/sep\\3.bin", "C:\\mixed\\sep\\3.bin", "backslashes kept"},
      {"file://server/share/1.bin", nullptr, "no drive: a share cannot be named"},
      {"file:///:/1.bin", nullptr, "a colon without a letter before it"},
      {"http://example.com/C:/1.bin", nullptr, "not a file address"},
  };
  for (const Row& r : rows) {
    char path[260];
    bool found = FileAddressToPath(r.address, path, sizeof path);
    EXPECT_EQ(found, r.path != nullptr) << r.what;
    if (r.path) EXPECT_STREQ(path, r.path) << r.what;
  }
  // Three characters of drive and 300 letters cannot fit the 260-byte buffer, so the whole
  // conversion fails rather than being cut.
  std::string longPath = "file:///C:/" + std::string(300, 'a');
  char path[260];
  EXPECT_FALSE(FileAddressToPath(longPath.c_str(), path, sizeof path)) << "a path that does not fit";
}

// A backslash is added only when the temporary folder lacks one; "C:\TEMP\velltmp10" is 17
// characters, so capacity 18 just holds it with its terminator, while number 100 would need 19.
TEST(DownloadNames, TheDownloadFolderIsVelltmpAndItsNumberInTheTemporaryFolder) {
  struct Row { const char* temp; u32 number; u32 capacity; const char* name; };
  const Row rows[] = {
      {"C:\\TEMP\\", 1, 64, "C:\\TEMP\\velltmp1"},
      {"C:\\TEMP", 998, 64, "C:\\TEMP\\velltmp998"},
      {"", 3, 64, "\\velltmp3"},
      {"C:\\TEMP\\", 10, 18, "C:\\TEMP\\velltmp10"},
      {"C:\\TEMP\\", 100, 18, nullptr},
  };
  for (const Row& r : rows) {
    char out[64];
    bool formed = FormDownloadFolderName(out, r.capacity, r.temp, r.number);
    EXPECT_EQ(formed, r.name != nullptr) << r.temp << " " << r.number;
    if (r.name) EXPECT_STREQ(out, r.name);
  }
}

// The rows fit from + (to - from) * done / total, truncated, held at to, and from when total is 0:
// 20 + 20 * 500 / 1000 = 30. In the last row 100 * 4000000000 exceeds 32 bits, so 93 is reached
// only if the product does not wrap.
TEST(DownloadNames, ProgressMovesThroughItsRangeAsBytesArrive) {
  struct Row { u32 from, to, done, total, percent; const char* what; };
  const Row rows[] = {
      {0, 100, 0, 1000, 0, "nothing yet"},
      {0, 100, 999, 1000, 99, "truncated towards zero"},
      {0, 100, 1000, 1000, 100, "all"},
      {20, 40, 500, 1000, 30, "half of a range"},
      {20, 40, 5000, 1000, 40, "more than announced stays at the end"},
      {20, 40, 10, 0, 20, "nothing announced"},
      {40, 40, 10, 100, 40, "an empty range"},
      {0, 100, 4000000000u, 4294967295u, 93, "sizes near 4 GB do not overflow"},
  };
  for (const Row& r : rows) EXPECT_EQ(PercentBetween(r.from, r.to, r.done, r.total), r.percent) << r.what;
}

}  // namespace
}  // namespace lading
