/*
 * Checks the setup engine's start-up helpers against fixed tables: command-line switches,
 * quoted-argument reading, classing Windows versions and the name hash. ParsedLine gives each
 * command-line case a freshly reset InstallState, so no case sees switches set by an earlier one.
 * The name-hash tests hold the hash to a plain per-byte rule, both on chosen values and on 20000
 * random runs.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "startup/command_line.h"
#include "core/name_hash.h"
#include "startup/windows_version.h"

namespace lading {
namespace {

// Expected outcome of one command line. The checks below map a to skipIfInstalled, del to
// deleteSelf, f to forceRegister, n to launchApplication turned off, r to ignoreDataErrors, b to
// resumeLanguage and source to sourcePath.
struct Switches {
  bool a, del, f, n, r;
  i32 b;
  const char* source;
};

struct Case {
  const char* line;
  Switches expected;
};

// The source buffer lives beside the state, so sourcePath keeps pointing at valid memory for as
// long as the test reads the state.
class ParsedLine {
 public:
  explicit ParsedLine(const char* line) {
    ResetInstallState(&state_);
    // sourcePath must point at the writable buffer before parsing, since /S copies its argument
    // there; without /S the default copied in by CopyOriginal stays.
    state_.sourcePath = source_;
    CopyOriginal();
    ParseCommandLine(&state_, line);
  }
  const InstallState& state() const { return state_; }

 private:
  void CopyOriginal() { strcpy(source_, "C:\\setup.exe"); }
  InstallState state_;
  char source_[kPathCapacity];
};

TEST(ParseCommandLine, SwitchTable) {
  const char* kOwn = "C:\\setup.exe";
  // The table's results as written: /B keeps two digits at most ("/B123" gives 12), "/Rx" sets
  // nothing, a bare word such as "foo" stops the later switches from being read, unknown switches
  // like /V are passed over, "-" works like "/", and an unclosed quote after /S takes the rest of
  // the line.
  const Case cases[] = {
      {"", {false, false, false, false, false, 0, kOwn}},
      {"/B", {false, false, false, false, false, 0, kOwn}},
      {"/B0", {false, false, false, false, false, 0, kOwn}},
      {"/B3", {false, false, false, false, false, 3, kOwn}},
      {"/B123", {false, false, false, false, false, 12, kOwn}},
      {"/a/f", {true, false, true, false, false, 0, kOwn}},
      {"/A foo /F", {true, false, false, false, false, 0, kOwn}},
      {"/Rx", {false, false, false, false, false, 0, kOwn}},
      {"/R", {false, false, false, false, true, 0, kOwn}},
      {"-r /n", {false, false, false, true, true, 0, kOwn}},
      {"/del", {false, true, false, false, false, 0, kOwn}},
      {"/DEL", {false, true, false, false, false, 0, kOwn}},
      {"/Dxyz /F", {false, false, true, false, false, 0, kOwn}},
      {"/V /Z /N", {false, false, false, true, false, 0, kOwn}},
      {"  /S \"D:\\My Disk\\setup.exe\" /DEL",
       {false, true, false, false, false, 0, "D:\\My Disk\\setup.exe"}},
      {"/S E:\\setup.exe /B2", {false, false, false, false, false, 2, "E:\\setup.exe"}},
      {"/S \"E:\\unterminated", {false, false, false, false, false, 0, "E:\\unterminated"}},
      {"/", {false, false, false, false, false, 0, kOwn}},
  };
  for (const Case& c : cases) {
    ParsedLine parsed(c.line);
    const InstallState& s = parsed.state();
    SCOPED_TRACE(c.line);
    EXPECT_EQ(s.skipIfInstalled, c.expected.a);
    EXPECT_EQ(s.deleteSelf, c.expected.del);
    EXPECT_EQ(s.forceRegister, c.expected.f);
    EXPECT_EQ(s.launchApplication, !c.expected.n);
    EXPECT_EQ(s.ignoreDataErrors, c.expected.r);
    EXPECT_EQ(s.resumeLanguage, c.expected.b);
    EXPECT_STREQ(s.sourcePath, c.expected.source);
  }
}

TEST(ReadQuotedArgument, CutsLongPathsAndSkipsTheRest) {
  std::string longPath(400, 'x');
  std::string line = "\"" + longPath + "\" /F";
  char buffer[kPathCapacity + 8];
  memset(buffer, '#', sizeof buffer);
  // 400 characters go into kPathCapacity bytes: the copy is cut to kPathCapacity - 1 plus its
  // terminator, the '#' just past it stays untouched, and the returned pointer skips the closing
  // quote.
  const char* rest = ReadQuotedArgument(line.c_str(), buffer, kPathCapacity);
  EXPECT_EQ(strlen(buffer), kPathCapacity - 1);
  EXPECT_EQ(buffer[kPathCapacity], '#');
  EXPECT_STREQ(rest, " /F");
}

TEST(ClassifyWindows, VersionsAsWineReportsThem) {
  struct Row { u32 platform, major, minor, osClass; bool nt, nt4; };
  // Platform 1 is the 9x family and 2 the NT family. Unknown minor versions fall back to the
  // nearest class in their family; for example, 6.0 counts as Win2000 and 6.1 as WinXP. Only 4.0
  // on NT sets isNT4.
  const Row rows[] = {
      {1, 4, 0, PlatformWin95, false, false},   // win95
      {1, 4, 10, PlatformWin98, false, false},  // win98
      {1, 4, 90, PlatformWinMe, false, false},  // winme
      {1, 5, 0, PlatformWinMe, false, false},
      {1, 3, 95, PlatformWin95, false, false},
      {2, 4, 0, PlatformNT4, true, true},       // nt40
      {2, 3, 51, PlatformNT4, true, false},
      {2, 5, 0, PlatformWin2000, true, false},  // win2k
      {2, 5, 1, PlatformWinXP, true, false},    // winxp
      {2, 6, 0, PlatformWin2000, true, false},
      {2, 10, 0, PlatformWin2000, true, false},
      {2, 6, 1, PlatformWinXP, true, false},
      {0, 3, 1, PlatformWin95, false, false},   // Win32s: neither family
  };
  for (const Row& r : rows) {
    WindowsVersion v = ClassifyWindows(r.platform, r.major, r.minor);
    EXPECT_EQ(v.osClass, r.osClass) << r.platform << " " << r.major << "." << r.minor;
    EXPECT_EQ(v.ntFamily, r.nt);
    EXPECT_EQ(v.isNT4, r.nt4);
  }
}

TEST(NameHash, RotatesLeftAndAdds) {
  EXPECT_EQ(NameHash("", 0), 0u);
  // "abc" from 0: 0x61, then 0xC2 + 0x62 = 0x124, then 0x248 + 0x63 = 0x2AB.
  EXPECT_EQ(NameHash("abc", 3), 0x2ABu);
  // Bytes are unsigned, and the rotation carries the top bit round.
  const unsigned char high[] = {0xFF, 0x80};
  EXPECT_EQ(NameHash(high, 2), (0xFFu << 1) + 0x80u);
  // The third argument is the starting value, so a name can be hashed in pieces.
  EXPECT_EQ(NameHash("c", 1, NameHash("ab", 2)), NameHash("abc", 3));
  // Rotating 0x80000000 gives 1, and adding 0x01 gives 2.
  EXPECT_EQ(NameHash("\x01", 1, 0x80000000u), 0x00000002u);
}

// The eight-bytes-at-a-time path must give exactly the byte-by-byte result, also for start
// values next to its guard and for bytes that make every addition carry.
TEST(NameHash, BlocksOfEightMatchTheBytewiseRule) {
  auto reference = [](const unsigned char* p, u32 n, u32 v) {
    for (u32 i = 0; i < n; ++i) v = ((v << 1) | (v >> 31)) + p[i];
    return v;
  };
  uint32_t random = 12345;
  // A fixed linear congruential generator makes every run repeat the same data.
  auto next = [&random]() { return random = random * 1664525u + 1013904223u; };
  unsigned char data[64];
  const u32 seeds[] = {0, 0x00FFFF00u, 0x00FFFE00u, 0x00FEFF00u, 0xFFFFFFFFu, 0x7FFFFF80u, 0x80FFFF7Fu};
  for (int round = 0; round < 20000; ++round) {
    u32 n = next() % 64;
    // Every third round uses only 0xFF bytes, so every addition carries.
    bool saturated = round % 3 == 0;
    for (u32 i = 0; i < n; ++i) data[i] = saturated ? 0xFF : static_cast<unsigned char>(next() >> 24);
    // The first seven rounds use the chosen seeds. After that, odd rounds force the bits
    // 0x00FFFF00 into a random seed.
    u32 seed = round < 7 ? seeds[round] : (round % 2 ? (next() | 0x00FFFF00u) : next());
    ASSERT_EQ(NameHash(data, n, seed), reference(data, n, seed)) << round;
  }
}

}  // namespace
}  // namespace lading
