// The Add/Remove Programs details record: what lading writes, the engine reads value by value,
// and a damaged record ends the reading at the first value that is not sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/finish/uninstall_details.h"
#include "writer/small_records.h"

namespace lading {
namespace {

using Bytes = std::vector<u8>;

// Every value the reader yields, as "kind name=text" or "kind name=number".
std::vector<std::string> ReadAll(const Bytes& record, bool* started = nullptr) {
  std::vector<std::string> values;
  UninstallDetailsReader reader;
  // A false start means the record was refused as a whole, before any value. Nothing is read then,
  // and `started` tells such a record apart from one whose first value is unsound.
  bool ok = StartUninstallDetails(record.data(), static_cast<u32>(record.size()), &reader);
  if (started) *started = ok;
  if (!ok) return values;
  // One detail is refilled by every NextUninstallDetail call. Its name and text are copied into
  // std::string before the next call, so nothing read from an earlier value is kept.
  static UninstallDetail detail;
  while (NextUninstallDetail(&reader, &detail)) {
    // The number kind prints its number; text and file reference values print their text. The kind
    // prints as its numeric value, which the expected strings show to be 1 for text, 2 for number
    // and 3 for file reference.
    std::string value = detail.kind == UninstallDetailNumber ? std::to_string(detail.number)
                                                             : std::string(detail.text);
    values.push_back(std::to_string(detail.kind) + " " + detail.name + "=" + value);
  }
  return values;
}

// Four values, one of each kind and an empty text last, so the reader also meets a text of length
// 0. The field a kind does not use is left empty or 0.
Bytes Written() {
  return writer::EncodeUninstallDetails({
      {UninstallDetailText, "DisplayVersion", "2.1", 0},
      {UninstallDetailNumber, "VersionMajor", "", 2},
      {UninstallDetailFileReference, "DisplayIcon", "bin\\app.exe", 0},
      {UninstallDetailText, "Comments", "", 0},
  });
}

TEST(UninstallDetails, WhatLadingWritesIsReadValueByValue) {
  EXPECT_EQ(ReadAll(Written()), (std::vector<std::string>{
                                    "1 DisplayVersion=2.1", "2 VersionMajor=2",
                                    "3 DisplayIcon=bin\\app.exe", "1 Comments="}));
}

TEST(UninstallDetails, ADamagedRecordEndsTheReadingAtTheFirstUnsoundValue) {
  Bytes sound = Written();
  // The second value starts after the first: kind, 2 + 14 name bytes, 2 + 3 text bytes.
  const size_t second = 4 + 1 + 2 + 14 + 2 + 3;
  struct Case {
    const char* what;
    Bytes record;
    size_t valuesRead;
    bool starts;
  };
  // Copies the sound record and overwrites bytes from `at` onward. The length stays the same, so
  // only the damaged value differs from the sound one.
  auto with = [&](size_t at, std::vector<u8> bytes) {
    Bytes b = sound;
    for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  // The fourth value takes 1 + 2 + 8 + 2 + 0 = 13 bytes, so cutting 12 leaves only its kind byte,
  // and cutting 13 + 6 reaches into the third value's 11-byte text. The count is cut after 3 of
  // its 4 bytes, and a count that is too large or past the limit is judged before any value.
  const Case cases[] = {
      {"cut inside the fourth value", Bytes(sound.begin(), sound.end() - 12), 3, true},
      {"cut inside the third value", Bytes(sound.begin(), sound.end() - 13 - 6), 2, true},
      {"cut inside the count", Bytes(sound.begin(), sound.begin() + 3), 0, false},
      {"count promises more values than there are", with(0, {5}), 4, true},
      {"count beyond the limit", with(0, {65}), 0, false},
      {"unknown kind", with(second, {9}), 1, true},
      {"empty name", with(second + 1, {0, 0}), 1, true},
      {"name longer than the record", with(second + 1, {0xFF, 0x7F}), 1, true},
      {"NUL inside a name", with(second + 3, {0}), 1, true},
      {"NUL inside a text", with(4 + 1 + 2 + 14 + 2, {'2', 0}), 0, true},
      {"text length past the record", with(4 + 1 + 2 + 14, {0xFF, 0xFF}), 0, true},
  };
  // Each case checks how many values came before the reading stopped, and whether it started at
  // all.
  for (const Case& c : cases) {
    bool started = false;
    EXPECT_EQ(ReadAll(c.record, &started).size(), c.valuesRead) << c.what;
    EXPECT_EQ(started, c.starts) << c.what;
  }
}

// A NUL inside a text, a text of 2048 characters and a name of 256 are refused. The last call
// shows that 255 and 2047 are still accepted.
TEST(UninstallDetails, TheWriterRefusesWhatTheReaderWouldStopAt) {
  EXPECT_THROW(writer::EncodeUninstallDetails({{UninstallDetailText, "A", std::string("x\0y", 3), 0}}),
               std::invalid_argument);
  EXPECT_THROW(writer::EncodeUninstallDetails({{UninstallDetailText, "A", std::string(2048, 'x'), 0}}),
               std::invalid_argument);
  EXPECT_THROW(writer::EncodeUninstallDetails({{UninstallDetailText, std::string(256, 'n'), "x", 0}}),
               std::invalid_argument);
  EXPECT_NO_THROW(writer::EncodeUninstallDetails(
      {{UninstallDetailText, std::string(255, 'n'), std::string(2047, 'x'), 0}}));
}

}  // namespace
}  // namespace lading
