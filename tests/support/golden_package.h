// A minimal setup file written byte by byte from the record layouts, independently of the
// package writer (an engine image of 1020 zero bytes, then the package).
#pragma once

#include <ctype.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace lading_test {
namespace golden {

using Bytes = std::vector<uint8_t>;

// Hex pairs; blanks, newlines and "|" separators are ignored, "#" starts a comment to the end
// of the line.
inline Bytes Hex(const char* text) {
  Bytes out;
  for (const char* p = text; *p;) {
    if (*p == '#') {
      while (*p && *p != '\n') ++p;
    } else if (isxdigit(static_cast<unsigned char>(p[0])) &&
               isxdigit(static_cast<unsigned char>(p[1]))) {
      out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
      p += 2;
    } else {
      ++p;
    }
  }
  return out;
}

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// clang-format off
// SetupSettings: frame 500 x 360, button bar in the system colour, one PageLayout for page 0
// right after the fixed part (offset 0xB6).
inline const Bytes kSettingsData = Join({
    Hex("00000000 | 00000000 | 00000000 | F4010000 | 68010000 | 00 000000"),  // flags..frame flags
    Zeros(60),                                                                // wizard font
    Hex("FFFFFFFF | 00000000 | 00000000 | 00000000"),  // bar colour, height, count, controls
    Hex("00000000 | 00000000 | 00000000 | 00000000"),  // key root, key, required file, download
    Zeros(10),
    Hex("B6000000"), Zeros(12 * 4),                    // pageLayoutOffsets: page 0 only
    Zeros(4),
    // PageLayout of page 0 (56 bytes)
    Hex("00000000 FFFFFFFF FFFFFFFF FFFFFFFF | 00000000 FFFFFFFF 00000000"
        "3A000000 FFFFFF00 FFFFFFFF 00000000 | 0000 0000 | 00000000 00000000"),
});

// LanguageRecord: flags 0x0002, name "English" at 0x8A, default folder "C:\App" at 0x92,
// folder key root 1, page sequence 0 then end, section 0 at 0x99 with one text.
inline const Bytes kLanguageData = Join({
    Hex("0200 0000 | 00000000 | 00000000 | 00000000"),             // 0x00
    Hex("00000000 | 00000000 | 8A000000 | 00000000"),              // 0x10
    Hex("92000000 | 00000000 | 01000000 | 00000000"),              // 0x20
    Hex("00000000 | 00000000 | 00000000 | 00000000"),              // 0x30
    Hex("00000000 | 00FF"), Zeros(13), Zeros(3),                   // 0x40: page sequence
    Hex("99000000"), Zeros(12 * 4),                                // 0x56: section offsets
    Hex("456E676C69736800"),                                       // 0x8A "English"
    Hex("433A5C41707000"),                                         // 0x92 "C:\App"
    Hex("0100 57656C636F6D6500"),                                  // 0x99 1 text: "Welcome"
});

// FileTable with one entry of 65 bytes: "hello.txt", all platforms, 5 bytes, checksum 0xC9F,
// stored data at payload offset 0, 17 bytes.
inline const Bytes kFileTableData = Join({
    Hex("01000000"),
    Hex("41000000 | 0000 | 0000 | 00E00700 | 00000000 | 00000000 | 9F0C0000"
        "05000000 | 00000000 | 11000000 | 00000000 | 00000000 | 0000"),
    Hex("68656C6C6F2E74787400"), Zeros(9),
});

// "hello" as method byte 1 and a zlib stream with one stored block; Adler-32 0x062C0215.
inline const Bytes kHelloStored = Hex("01 | 7801 | 01 0500 FAFF 68656C6C6F | 062C0215");

inline const Bytes kGoldenTail = Join({
    Hex("7777 6754 2948"),                                    // magic at 1020
    Hex("3514 0000 EE000000"), kSettingsData,                 // SettingsChunk, stored
    // BackgroundTitleChunk, compressed: 3 bytes "Hi\0" as zlib (Adler-32 0x01AD00B2)
    Hex("3814 0100 13000000 | 03000000 01 | 7801 01 0300 FCFF 486900 01AD00B2"),
    Hex("3E14 0000 A3000000"), kLanguageData,                 // LanguageChunk
    Hex("3A14 0000 45000000"), kFileTableData,                // FileTableChunk
    Hex("7F7F 0000 11000000 | 11000000"), kHelloStored,       // PayloadChunk, N = 17
});

// clang-format on

inline Bytes Golden() { return Join({Zeros(1020), kGoldenTail}); }

}  // namespace golden
}  // namespace lading_test
