// The uninstaller's reading of the data appended to it: where it starts (the end of the PE
// image), the section walk over several installations' groups, and the refusal of every
// damaged form before anything would be removed.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "uninstall_data.h"
#include "writer/uninstall_data.h"

namespace lading {
namespace {

using writer::Bytes;

// Checks how the uninstaller reads the log appended to its own program file. The helpers build a
// small PE image byte by byte, append groups encoded by the writer, and pass the whole buffer to
// ReadUninstallLog through Read, with FindImageEnd deciding where the log starts. Once a read
// reports Readable, NextSection and a SectionCursor walk the sections in file order, and the
// record readers parse each section's data through a ByteReader. The damage tests change a few
// bytes of a copy of a known-good file and expect Damaged; the single-section builders near the
// end write bytes by hand that the writer itself would refuse.
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Little-endian read. The cast on the top byte keeps a value of 0x80 or more from being shifted
// into the sign bit of a promoted int.
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One section table entry: where its raw data starts in the file and how many bytes it has there.
struct RawSection {
  uint32_t offset;
  uint32_t size;
};

// A PE file of `fileSize` bytes whose section table lists `sections` (raw offset and size);
// only the fields the reader looks at are filled.
Bytes FakeImage(uint32_t fileSize, const std::vector<RawSection>& sections) {
  // Bytes that are never written stay 0xCC, so a zero field appears only where a test writes it.
  Bytes image(fileSize, 0xCC);
  // The PE signature goes at 0x80, and the optional header is declared as 0xE0 bytes long, so the
  // section table starts at 0x80 + 24 + 0xE0 = 0x178.
  const uint32_t pe = 0x80, optional = 0xE0;
  image[0] = 'M';
  image[1] = 'Z';
  // e_lfanew at 0x3C gives the offset of the PE signature.
  Put32(image, 0x3C, pe);
  memcpy(&image[pe], "PE\0\0", 4);
  // NumberOfSections sits 6 bytes past the signature, and SizeOfOptionalHeader sits 20 bytes past
  // it.
  Put16(image, pe + 6, static_cast<uint16_t>(sections.size()));
  Put16(image, pe + 20, optional);
  // Each entry is 40 bytes. SizeOfRawData is at +16 and PointerToRawData at +20, so two sections
  // end at 0x1C8, well inside every file used here.
  uint32_t table = pe + 24 + optional;
  for (size_t i = 0; i < sections.size(); ++i) {
    Put32(image, table + 40 * i + 16, sections[i].size);
    Put32(image, table + 40 * i + 20, sections[i].offset);
  }
  return image;
}

// The image every log test uses: its sections end at 0x600.
Bytes Image() { return FakeImage(0x600, {{0x400, 0x200}, {0x200, 0x200}}); }

// Image() in a file of `fileSize` bytes whose 32-bit optional header names a certificate
// table (a signed program) at `tableAt`, with `directories` data directories.
Bytes SignedImage(uint32_t fileSize, uint32_t tableAt, uint32_t tableSize, uint32_t directories = 16) {
  // Same sections as Image(), so without a certificate table the image would still end at 0x600.
  Bytes b = FakeImage(fileSize, {{0x400, 0x200}, {0x200, 0x200}});
  // The optional header follows the 4-byte signature and the 20-byte file header, at 0x98.
  const uint32_t optional = 0x80 + 24;
  // The PE32 magic makes the reader take NumberOfRvaAndSizes at +92 and the data directories at
  // +96.
  Put16(b, optional, 0x10b);
  Put32(b, optional + 92, directories);
  // Directory entry 4 (8 bytes each) is the security entry. Its first field is a file offset and
  // its second a size.
  Put32(b, optional + 96 + 8 * 4, tableAt);
  Put32(b, optional + 96 + 8 * 4 + 4, tableSize);
  return b;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

writer::UninstallGroup FirstGroup() {
  writer::UninstallGroup g;
  g.files = {{".", "app.exe", 0},
             {".\\bin", "tool.dll", FileRecordSelfRegistered},
             {"C:\\Windows\\System", "shared.dll", FileRecordShared},
             {".\\data", "", 0}};
  g.shortcuts = {{1, "C:\\Start Menu\\Programs\\Vendor\\App", "App.lnk"}};
  writer::AddProductKey(g.language, kRootCurrentUser, "Software\\Vendor\\App", 1);
  g.language.texts = writer::EnglishUninstallerTexts("App");
  g.language.uninstallKeyName = "App";
  return g;
}

writer::UninstallGroup SecondGroup() {
  writer::UninstallGroup g;
  g.files = {{".\\addon", "addon.dat", FileRecordFont | FileRecordReplaceAtOnce}};
  g.language.texts = writer::UninstallerTexts{"Entfernen", "Entfernen?", "", "", ""};
  g.language.uninstallKeyName = "App Addon";
  return g;
}

// The good file most tests start from: the log begins at the image end 0x600, the two groups
// follow in order, and the end record closes it.
Bytes TwoGroupFile() { return Concat(Image(), writer::EncodeUninstallLog({FirstGroup(), SecondGroup()})); }

// With no log passed, a local one takes the result, so callers that only need the state don't
// declare one.
LogState Read(const Bytes& file, UninstallLog* log = nullptr) {
  UninstallLog local;
  return ReadUninstallLog(file.data(), static_cast<u32>(file.size()), log ? log : &local);
}

// Copies exactly `length` bytes, so it needs no terminator and keeps embedded NULs.
std::string Text(const CountedText& t) { return std::string(t.text, t.length); }

// The end is the largest offset + size over sections with raw data. For example, {0x600, 0x300}
// and {0x200, 0x400} give 0x900 and 0x600, so 0x900. A certificate table raises the end to its own
// offset + size: 0x600 + 0x300 = 0x900. With only 4 data directories, entry 4 is absent and the
// table is ignored, so the end stays 0x600. Any malformed header gives 0.
TEST(UninstallImageEnd, IsTheLargestRawDataEndOverTheSectionTable) {
  struct Case { const char* what; Bytes file; u32 expected; };
  const Case cases[] = {
      {"sections listed out of file order", FakeImage(0x900, {{0x600, 0x300}, {0x200, 0x400}}), 0x900},
      {"a section without raw data is passed over", FakeImage(0x800, {{0x400, 0x200}, {0x7000, 0}}), 0x600},
      {"not MZ", Bytes(0x400, 0), 0},
      {"PE offset outside the file", [] { Bytes b = Image(); Put32(b, 0x3C, 0x5FF); return b; }(), 0},
      {"no PE signature", [] { Bytes b = Image(); b[0x81] = 'X'; return b; }(), 0},
      {"no sections", FakeImage(0x600, {}), 0},
      {"97 sections", FakeImage(0x2000, std::vector<RawSection>(97, {0x400, 0x200})), 0},
      {"raw data past the end of the file", FakeImage(0x600, {{0x400, 0x201}}), 0},
      {"raw offset + size wraps past 2^32", FakeImage(0x600, {{0xFFFFFF00u, 0x200}}), 0},
      {"section table past the end of the file", [] { Bytes b = Image(); Put16(b, 0x80 + 20, 0xFFF0); return b; }(), 0},
      {"too short for a DOS header", Bytes{'M', 'Z'}, 0},
      {"signed: the certificate table follows the sections", SignedImage(0xA00, 0x600, 0x300), 0x900},
      {"certificate table past the end of the file", SignedImage(0x800, 0x600, 0x300), 0},
      {"certificate table offset + size wraps past 2^32", SignedImage(0x800, 0xFFFFFF00u, 0x200), 0},
      {"too few data directories for a security entry", SignedImage(0xA00, 0x600, 0x300, 4), 0x600},
  };
  // The case name is printed with a failure, so one loop shows which form broke.
  for (const Case& c : cases)
    EXPECT_EQ(FindImageEnd(c.file.data(), static_cast<u32>(c.file.size())), c.expected) << c.what;
}

// sectionsStart equals the image end, and endRecord points at the 8-byte end record that closes
// the file. The second group lists only three sections because the writer leaves out empty ones
// except the files section.
TEST(UninstallLogReading, WalksEveryGroupOfSectionsInFileOrder) {
  Bytes file = TwoGroupFile();
  UninstallLog log;
  ASSERT_EQ(Read(file, &log), LogState::Readable);
  EXPECT_EQ(log.sectionsStart, 0x600u);
  EXPECT_EQ(log.endRecord, file.size() - 8);
  EXPECT_EQ(log.groupCount, 2u);

  std::vector<std::pair<u16, u32>> seen;
  // A zeroed cursor starts at the first section of the first group. NextSection fills `section`
  // and returns false after the last one.
  SectionCursor cursor = {0, 0};
  SectionView section;
  while (NextSection(log, &cursor, &section)) seen.push_back({section.id, section.group});
  const std::vector<std::pair<u16, u32>> expected = {
      {kFilesSection, 0}, {kShortcutsSection, 0}, {kRegistryKeysSection, 0},
      {kEmptyRegistryKeysSection, 0}, {kTextsSection, 0}, {kUninstallKeySection, 0},
      {kFilesSection, 1}, {kTextsSection, 1}, {kUninstallKeySection, 1}};
  EXPECT_EQ(seen, expected);
}

// Flags come back as decimals: SelfRegistered gives 4, Shared gives 1, and Font | ReplaceAtOnce
// gives 10. The "Software\Vendor" key is the empty parent that AddProductKey added for one level.
TEST(UninstallLogReading, RecordsReadBackAsWritten) {
  Bytes file = TwoGroupFile();
  UninstallLog log;
  ASSERT_EQ(Read(file, &log), LogState::Readable);
  std::vector<std::string> files, shortcuts, keys, names;
  SectionCursor cursor = {0, 0};
  SectionView section;
  while (NextSection(log, &cursor, &section)) {
    // The reader covers only this section's data, so reading stops at the section's end.
    ByteReader r = ReaderOf(section);
    u32 count = 0;
    if (section.id == kFilesSection) {
      ASSERT_TRUE(ReadU32(&r, &count));
      FileRecord f;
      for (u32 i = 0; i < count; ++i) {
        ASSERT_TRUE(ReadFileRecord(&r, &f));
        files.push_back(Text(f.folder) + "|" + Text(f.name) + "|" + std::to_string(f.flags));
      }
    } else if (section.id == kShortcutsSection) {
      ASSERT_TRUE(ReadU32(&r, &count));
      ShortcutRecord s;
      for (u32 i = 0; i < count; ++i) {
        ASSERT_TRUE(ReadShortcutRecord(&r, &s));
        shortcuts.push_back(std::to_string(s.depth) + "|" + Text(s.folder) + "|" + Text(s.name));
      }
    } else if (section.id == kRegistryKeysSection || section.id == kEmptyRegistryKeysSection) {
      RegistryKeyRecord k;
      // Key sections have no record count. Records are read until no bytes are left.
      while (r.left) {
        ASSERT_TRUE(ReadRegistryKeyRecord(&r, &k));
        // The two key section ids are adjacent, so the difference is 0 for keys to remove and 1
        // for keys removed only when empty.
        keys.push_back(std::to_string(section.id - kRegistryKeysSection) + "|" +
                       std::to_string(k.root) + "|" + Text(k.key));
      }
    } else if (section.id == kUninstallKeySection) {
      CountedText name;
      ASSERT_TRUE(ReadCountedText(&r, &name));
      names.push_back(Text(name));
    }
  }
  EXPECT_EQ(files, (std::vector<std::string>{".|app.exe|0", ".\\bin|tool.dll|4",
                                             "C:\\Windows\\System|shared.dll|1", ".\\data||0",
                                             ".\\addon|addon.dat|10"}));
  EXPECT_EQ(shortcuts, (std::vector<std::string>{"1|C:\\Start Menu\\Programs\\Vendor\\App|App.lnk"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"0|1|Software\\Vendor\\App", "1|1|Software\\Vendor"}));
  EXPECT_EQ(names, (std::vector<std::string>{"App", "App Addon"}));
}

// Group 1 was appended after group 0, so it is visited first.
TEST(UninstallLogReading, VisitsGroupsNewestFirst) {
  Bytes file = TwoGroupFile();
  UninstallLog log;
  ASSERT_EQ(Read(file, &log), LogState::Readable);
  std::vector<u32> groups;
  // The callback is a plain function taking a context pointer, so the lambda captures nothing and
  // the vector travels through `context`.
  ForEachSectionNewestFirst(
      log, kUninstallKeySection,
      [](void* context, const SectionView& s) { static_cast<std::vector<u32>*>(context)->push_back(s.group); },
      &groups);
  EXPECT_EQ(groups, (std::vector<u32>{1, 0}));
}

TEST(UninstallLogReading, TextsComeFromTheLastGroupThatHasThem) {
  Bytes file = TwoGroupFile();
  UninstallLog log;
  ASSERT_EQ(Read(file, &log), LogState::Readable);
  bool found = false;
  // The caption comes from group 1, the last one with a texts section. Its empty done text is
  // returned as empty and not taken from group 0.
  EXPECT_EQ(Text(GetUninstallText(log, kTextCaption, &found)), "Entfernen");
  EXPECT_TRUE(found);
  EXPECT_EQ(Text(GetUninstallText(log, kTextDone, &found)), "");
  EXPECT_EQ(Text(GetUninstallText(log, 7, &found)), "") << "an index beyond the section";

  // Missing texts at the end of a shorter (older) section are empty.
  writer::UninstallGroup g = FirstGroup();
  // Without its own texts, the group leaves the hand-built section as the only texts in the file.
  g.language.texts.reset();
  // One counted string of length 1 ("C") and nothing after it, so only the first text is present.
  Bytes shortTexts = writer::EncodeUninstallSection(kTextsSection, {1, 0, 'C'});
  // EncodeUninstallGroup writes no end record, so the extra section can follow the group before
  // the end record is added.
  Bytes older = Concat(Concat(Image(), writer::EncodeUninstallGroup(g)),
                       Concat(shortTexts, writer::EncodeUninstallEndRecord()));
  ASSERT_EQ(Read(older, &log), LogState::Readable);
  EXPECT_EQ(Text(GetUninstallText(log, kTextCaption, &found)), "C");
  EXPECT_EQ(Text(GetUninstallText(log, kTextQuestion, &found)), "");

  g.language.texts.reset();
  // No group has texts, so found must come back false.
  Bytes none = Concat(Image(), writer::EncodeUninstallLog({g}));
  ASSERT_EQ(Read(none, &log), LogState::Readable);
  GetUninstallText(log, kTextQuestion, &found);
  EXPECT_FALSE(found) << "no texts section: the uninstaller uses its own";
}

TEST(UninstallLogReading, ASetupOverwritingThePlaceholderGivesTheGroups) {
  // The setup appends at the end P and writes the section header at P - 8, over the end
  // record the package carried (or the one an earlier installation wrote).
  Bytes file = writer::UninstallerChunkContent(Image());
  for (const writer::UninstallGroup& g : {FirstGroup(), SecondGroup()}) {
    // Dropping the last 8 bytes removes the end record, so each group takes its place and a new
    // end record follows.
    file.resize(file.size() - 8);
    file = Concat(Concat(file, writer::EncodeUninstallGroup(g)), writer::EncodeUninstallEndRecord());
  }
  // Writing group by group over the end record must give the same bytes as encoding both groups at
  // once.
  EXPECT_EQ(file, TwoGroupFile());
}

TEST(UninstallLogReading, PassesOverSectionsItDoesNotKnow) {
  writer::UninstallGroup g = FirstGroup();
  Bytes file = Concat(Image(), writer::EncodeUninstallGroup(g));
  // 0x1300 is not a known section id. Its five bytes are skipped by length and the log still
  // reads.
  file = Concat(file, writer::EncodeUninstallSection(0x1300, {1, 2, 3, 4, 5}));
  file = Concat(file, writer::EncodeUninstallEndRecord());
  EXPECT_EQ(Read(file), LogState::Readable);
}

TEST(UninstallLogReading, AnImageWithoutDataHasNoLog) {
  // An image with no bytes after its sections, or with only an end record after them, has no log.
  // A buffer that is not MZ reports NotAnImage.
  EXPECT_EQ(Read(Image()), LogState::Missing);
  EXPECT_EQ(Read(writer::UninstallerChunkContent(Image())), LogState::Missing)
      << "the uninstaller as the package carries it: no installation yet";
  EXPECT_EQ(Read(Bytes(0x800, 0)), LogState::NotAnImage);
}

// Offsets below are relative to the start of the log (the image end, 0x600).
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
};

// End record layout: the id at -8, the trailer field at -6, and a 32-bit length at -4 that must be
// 0. Section header layout: a 16-bit id, 16-bit flags where any non-zero value is refused as
// compressed, and a 32-bit length. Each case must make the whole read Damaged.
TEST(UninstallLogReading, RefusesEveryDamagedForm) {
  // The image end, where the log starts.
  const size_t at = 0x600;
  // First group: files section header at 0, its data (count) at 8, first record at 12.
  const Damage damages[] = {
      {"cut inside the end record", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"end record with another id", [](Bytes& b) { Put16(b, b.size() - 8, 0x7F7E); }},
      {"end record without UninstallTrailer", [](Bytes& b) { Put16(b, b.size() - 6, 0); }},
      {"end record with a length", [](Bytes& b) { Put32(b, b.size() - 4, 1); }},
      {"bytes after the end record", [](Bytes& b) { b.push_back(0); }},
      {"fewer than 8 bytes after the image", [](Bytes& b) { b.resize(0x600 + 7); }},
      {"section length past the end record", [at](Bytes& b) { Put32(b, at + 4, 0x7FFFFFF0u); }},
      {"section length 1 too short", [at](Bytes& b) { Put32(b, at + 4, Get32(b, at + 4) - 1); }},
      {"section length 1 too long", [at](Bytes& b) { Put32(b, at + 4, Get32(b, at + 4) + 1); }},
      {"compressed section", [at](Bytes& b) { Put16(b, at + 2, 1); }},
      {"first section is not the files section", [at](Bytes& b) { Put16(b, at, 0x1239); }},
      {"section id 0", [at](Bytes& b) { Put16(b, at, 0); }},
      {"end record id inside the chain", [at](Bytes& b) { Put16(b, at, 0x7F7F); }},
      {"file count above the records", [at](Bytes& b) { Put32(b, at + 8, 99); }},
      {"file count below the records", [at](Bytes& b) { Put32(b, at + 8, 1); }},
      {"file count 0xFFFFFFFF", [at](Bytes& b) { Put32(b, at + 8, 0xFFFFFFFFu); }},
      {"counted folder past the section", [at](Bytes& b) { Put16(b, at + 12, 0xFFFF); }},
      {"relative folder without .\\", [at](Bytes& b) { b[at + 14] = 'x'; }},
  };
  // The unchanged file must read, so each Damaged below comes from its own change.
  Bytes good = TwoGroupFile();
  ASSERT_EQ(Read(good), LogState::Readable);
  for (const Damage& d : damages) {
    // A fresh copy each time, so the damages don't add up.
    Bytes file = good;
    d.apply(file);
    EXPECT_EQ(Read(file), LogState::Damaged) << d.what;
  }
}

Bytes CountedBytes(const std::string& s) {
  // A 16-bit little-endian length, low byte first, followed by the bytes themselves.
  Bytes b = {static_cast<uint8_t>(s.size()), static_cast<uint8_t>(s.size() >> 8)};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

// A whole file: a first group without file records, then `section`, then the end record.
Bytes LogWith(const Bytes& section) {
  // An empty files section opens the log, since a first section of any other id is refused.
  Bytes files = writer::EncodeUninstallFilesSection({});
  return Concat(Concat(Image(), files), Concat(section, writer::EncodeUninstallEndRecord()));
}

// Sections of one record each, built byte by byte: the writer refuses the damaged ones.
Bytes FileRecordSection(const std::string& folder, const std::string& name) {
  // A record count of 1, then the counted folder and the counted name.
  Bytes data = Concat(Concat({1, 0, 0, 0}, CountedBytes(folder)), CountedBytes(name));
  // The one-byte flags field that closes a file record.
  data.push_back(0);
  return writer::EncodeUninstallSection(kFilesSection, data);
}

Bytes ShortcutSection(const std::string& folder, const std::string& name) {
  // Count 1, then a one-byte depth of 0 ahead of folder and name.
  Bytes data = Concat(Concat({1, 0, 0, 0, 0}, CountedBytes(folder)), CountedBytes(name));
  return writer::EncodeUninstallSection(kShortcutsSection, data);
}

Bytes KeySection(uint16_t id, const std::string& key, uint8_t root = kRootCurrentUser) {
  // The root as a 32-bit little-endian value, then the counted key. Key sections carry no count.
  return writer::EncodeUninstallSection(id, Concat({root, 0, 0, 0}, CountedBytes(key)));
}

Bytes ValueSection(const std::string& key, const std::string& name) {
  // A value record holds root, key and value name. An empty name stands for the default value.
  return writer::EncodeUninstallSection(
      kRegistryValuesSection, Concat(Concat({kRootCurrentUser, 0, 0, 0}, CountedBytes(key)), CountedBytes(name)));
}

// Folders must be absolute, UNC, or start with ".\" followed by more. Names may not hold
// separators or NUL. "C:\" plus 257 bytes makes a 260-byte folder, which is refused. Keys may not
// be empty or have leading, trailing or doubled backslashes.
TEST(UninstallLogReading, RefusesRecordsThatBreakTheStringRules) {
  struct Case { const char* what; Bytes section; LogState expected; };
  const Case cases[] = {
      {"valid file record", FileRecordSection("C:\\App", "a.txt"), LogState::Readable},
      {"UNC folder", FileRecordSection("\\\\server\\share", "a.txt"), LogState::Readable},
      {"file in a drive root (folder C:)", FileRecordSection("C:", "a.txt"), LogState::Readable},
      {"name with a backslash", FileRecordSection(".", "..\\a.txt"), LogState::Damaged},
      {"name with a slash", FileRecordSection(".", "../a.txt"), LogState::Damaged},
      {"name with a NUL", FileRecordSection(".", std::string("a\0b", 3)), LogState::Damaged},
      {"empty folder", FileRecordSection("", "a.txt"), LogState::Damaged},
      {"relative folder", FileRecordSection("sub", "a.txt"), LogState::Damaged},
      {"\".\\\" alone", FileRecordSection(".\\", "a.txt"), LogState::Damaged},
      {"folder of 260 bytes", FileRecordSection("C:\\" + std::string(257, 'f'), "a"), LogState::Damaged},
      {"valid key", KeySection(kRegistryKeysSection, "Software\\A"), LogState::Readable},
      {"empty key", KeySection(kRegistryKeysSection, ""), LogState::Damaged},
      {"key with leading backslash", KeySection(kEmptyRegistryKeysSection, "\\Software"), LogState::Damaged},
      {"key with final backslash", KeySection(kRegistryKeysSection, "Software\\"), LogState::Damaged},
      {"key with double backslash", KeySection(kRegistryKeysSection, "Software\\\\A"), LogState::Damaged},
      {"key record cut in its root", writer::EncodeUninstallSection(kRegistryKeysSection, {1, 0}), LogState::Damaged},
      {"Uninstall key name empty", writer::EncodeUninstallSection(kUninstallKeySection, {0, 0}), LogState::Damaged},
      {"Uninstall key name with bytes after it",
       writer::EncodeUninstallSection(kUninstallKeySection, {1, 0, 'A', 'x'}), LogState::Damaged},
      {"texts cut inside a string", writer::EncodeUninstallSection(kTextsSection, {5, 0, 'a'}), LogState::Damaged},
      {"valid shortcut", ShortcutSection("C:\\Menu", "a.lnk"), LogState::Readable},
      {"shortcut in a relative folder", ShortcutSection(".", "a.lnk"), LogState::Damaged},
      {"shortcut without a name", ShortcutSection("C:\\Menu", ""), LogState::Damaged},
      {"value", ValueSection("Software\\A", "Colour"), LogState::Readable},
      {"default value", ValueSection("Software\\A", ""), LogState::Readable},
      {"value in Windows' Run key", ValueSection("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "App"),
       LogState::Readable},
      {"value of a first-level key", ValueSection("Software", "A"), LogState::Damaged},
      {"value of an empty key", ValueSection("", "A"), LogState::Damaged},
      {"value name with a NUL", ValueSection("Software\\A", std::string("a\0b", 3)), LogState::Damaged},
      {"value record cut before its name",
       writer::EncodeUninstallSection(kRegistryValuesSection, Concat({1, 0, 0, 0}, CountedBytes("Software\\A"))),
       LogState::Damaged},
  };
  // Each case is the only section after the empty files section.
  for (const Case& c : cases) EXPECT_EQ(Read(LogWith(c.section)), c.expected) << c.what;
}

// Logs made to reach beyond the product: each must read as damaged, so that the uninstaller
// removes nothing at all; the nearest forms a setup does write read as before.
TEST(UninstallLogReading, RefusesRecordsThatReachBeyondTheProduct) {
  struct Case { const char* what; Bytes section; LogState expected; };
  // The Damaged forms climb out through "." or ".." components, use "/" or device and "\\?\"
  // prefixes, or hold control, stream or wildcard characters. The Readable forms just after them
  // are the nearest shapes a setup writes. Keys of one level, Windows' own keys and a user's
  // Software and Microsoft keys are refused, while deeper product keys pass.
  const Case cases[] = {
      {"climbing out with .\\..", FileRecordSection(".\\..\\..\\Windows", "win.ini"), LogState::Damaged},
      {".. at the end", FileRecordSection(".\\sub\\..", "a.txt"), LogState::Damaged},
      {".. in an absolute folder", FileRecordSection("C:\\App\\..\\Windows", "win.ini"), LogState::Damaged},
      {". inside the folder", FileRecordSection(".\\sub\\.\\x", "a.txt"), LogState::Damaged},
      {"dots and blanks that Windows trims to ..", FileRecordSection(".\\. .", "a.txt"), LogState::Damaged},
      {"three dots", FileRecordSection("C:\\App\\...", "a.txt"), LogState::Damaged},
      {"slash as separator", FileRecordSection("C:\\App/../Windows", "a.txt"), LogState::Damaged},
      {"drive-relative folder", FileRecordSection("C:Windows", "win.ini"), LogState::Damaged},
      {"device path \\\\.\\", FileRecordSection("\\\\.\\C:", "a.txt"), LogState::Damaged},
      {"unnormalised path \\\\?\\", FileRecordSection("\\\\?\\C:\\App", "a.txt"), LogState::Damaged},
      {"server without a share", FileRecordSection("\\\\server", "a.txt"), LogState::Damaged},
      {"control character in a folder", FileRecordSection("C:\\App\\a\x01" "b", "a.txt"), LogState::Damaged},
      {"name ..", FileRecordSection(".\\sub", ".."), LogState::Damaged},
      {"name .", FileRecordSection("C:\\App", "."), LogState::Damaged},
      {"control character in a name", FileRecordSection(".", "a\tb.txt"), LogState::Damaged},
      {"stream name", FileRecordSection(".", "a.txt:data"), LogState::Damaged},
      {"wildcard name", FileRecordSection(".", "*.*"), LogState::Damaged},
      {"a setup's relative record", FileRecordSection(".\\sub\\x", "a.txt"), LogState::Readable},
      {"a setup's folder record", FileRecordSection("C:\\Program Files\\App 1.0", ""), LogState::Readable},
      {"a dot inside a name", FileRecordSection(".\\v1.2", ".profile"), LogState::Readable},
      {"a share", FileRecordSection("\\\\server\\share\\App", "a.txt"), LogState::Readable},
      {"a doubled separator, read as one", FileRecordSection("C:\\App\\\\x\\", "a.txt"), LogState::Readable},
      {"shortcut to another kind of file", ShortcutSection("C:\\Menu", "boot.ini"), LogState::Damaged},
      {"shortcut ending in .lnk.exe", ShortcutSection("C:\\Menu", "a.lnk.exe"), LogState::Damaged},
      {"shortcut .LNK", ShortcutSection("C:\\Menu", "A.LNK"), LogState::Readable},
      {"shortcut .pif", ShortcutSection("C:\\Menu", "Dos.pif"), LogState::Readable},
      {"shortcut .url", ShortcutSection("C:\\Menu", "Site.url"), LogState::Readable},
      {"shortcut climbing out", ShortcutSection("C:\\Menu\\..\\..", "a.lnk"), LogState::Damaged},
      {"whole Software key", KeySection(kRegistryKeysSection, "Software", 1), LogState::Damaged},
      {"one-level key, only when empty", KeySection(kEmptyRegistryKeysSection, "Software", 2), LogState::Damaged},
      {"one-level class key", KeySection(kRegistryKeysSection, "CLSID", 0), LogState::Damaged},
      {"Software\\Microsoft", KeySection(kRegistryKeysSection, "Software\\Microsoft", 2), LogState::Damaged},
      {"software\\classes", KeySection(kRegistryKeysSection, "software\\classes", 1), LogState::Damaged},
      {"Windows' CurrentVersion", KeySection(kRegistryKeysSection, "Software\\Microsoft\\Windows\\CurrentVersion", 2), LogState::Damaged},
      {"a key of System", KeySection(kRegistryKeysSection, "SYSTEM\\CurrentControlSet", 2), LogState::Damaged},
      {"a user's Software key", KeySection(kRegistryKeysSection, ".DEFAULT\\Software", 3), LogState::Damaged},
      {"a user's Microsoft key", KeySection(kRegistryKeysSection, ".DEFAULT\\Software\\Microsoft", 3), LogState::Damaged},
      {"control character in a key", KeySection(kRegistryKeysSection, "Software\\A\x01", 1), LogState::Damaged},
      {"a product's key", KeySection(kRegistryKeysSection, "Software\\Vendor", 1), LogState::Readable},
      {"a deeper Microsoft key", KeySection(kRegistryKeysSection, "Software\\Microsoft\\App", 2), LogState::Readable},
      {"a class key", KeySection(kRegistryKeysSection, "CLSID\\{0}", 0), LogState::Readable},
      {"a user's product key", KeySection(kRegistryKeysSection, ".DEFAULT\\Software\\Vendor", 3), LogState::Readable},
  };
  // Same single-section wrapper as the string-rule cases.
  for (const Case& c : cases) EXPECT_EQ(Read(LogWith(c.section)), c.expected) << c.what;
}

// Even when Read reports Damaged, the log keeps the texts of every group read before the damage.
TEST(UninstallLogReading, KeepsTheTextsReadBeforeADamage) {
  Bytes file = TwoGroupFile();
  // Damage the second group's files section (the texts of the first group precede it).
  UninstallLog log;
  ASSERT_EQ(Read(file, &log), LogState::Readable);
  SectionCursor cursor = {0, 0};
  SectionView section;
  size_t secondFiles = 0;
  while (NextSection(log, &cursor, &section))
    if (section.id == kFilesSection && section.group == 1)
      secondFiles = static_cast<size_t>(section.data - file.data()) - 8;
  bool found = false;
  Bytes badCount = file;
  // The count sits right after the header. 7 is more than the one record the section holds.
  Put32(badCount, secondFiles + 8, 7);
  ASSERT_EQ(Read(badCount, &log), LogState::Damaged);
  // Group 1's texts come after the damage and are never reached, so the caption is group 0's
  // English one.
  EXPECT_EQ(Text(GetUninstallText(log, kTextCaption, &found)), "Uninstall App");

  // The cut keeps the header and two bytes of the count, so the section is truncated and no end
  // record remains.
  Bytes cut(file.begin(), file.begin() + secondFiles + 10);  // no end record either
  ASSERT_EQ(Read(cut, &log), LogState::Damaged);
  EXPECT_EQ(Text(GetUninstallText(log, kTextCaption, &found)), "Uninstall App");
}

}  // namespace
}  // namespace lading
