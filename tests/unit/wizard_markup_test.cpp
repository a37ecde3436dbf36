// The markup of page texts: plain text, runs and link table from every kind of tag, the
// bounds of the buffers parsing writes into, the link tables kept per control, and what a
// click on a link opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/install_state.h"
#include "platform/fault_injection.h"
#include "platform/memory.h"
#include "wizard/formatted_text/link_target.h"
#include "wizard/formatted_text/links.h"
#include "wizard/formatted_text/markup.h"

namespace {

using namespace lading;

struct Span {
  u32 kind, start, end, sizeNumber;
  bool operator==(const Span& o) const {
    return kind == o.kind && start == o.start && end == o.end && sizeNumber == o.sizeNumber;
  }
};
struct Link {
  u32 start;
  std::string target;
  bool operator==(const Link& o) const { return start == o.start && target == o.target; }
};

std::ostream& operator<<(std::ostream& os, const Span& r) {
  return os << "{kind " << r.kind << ", " << r.start << ".." << r.end << ", size " << r.sizeNumber
            << "}";
}
std::ostream& operator<<(std::ostream& os, const Link& l) {
  return os << "{" << l.start << ", \"" << l.target << "\"}";
}

struct Parsed {
  std::string plain;
  std::vector<Span> runs;
  std::vector<Link> links;
};

// Parses `input` into buffers of exactly the documented capacities, so that AddressSanitizer
// reports any write past them, and reads the link table back by walking it.
Parsed Parse(const std::string& input) {
  u32 n = static_cast<u32>(input.size());
  std::vector<char> plain(PlainCapacityFor(n));
  std::vector<MarkupRun> runs(RunCapacityFor(n));
  std::vector<u8> links(LinkTableCapacityFor(n));
  ParsedMarkup out = {plain.data(), 0, runs.data(), 0, links.data(), 0, 0};
  ParseMarkup(input.data(), n, &out);
  Parsed p;
  p.plain.assign(out.plain, out.plainLength);
  EXPECT_EQ(out.plain[out.plainLength], 0) << "terminated";
  EXPECT_LE(out.runCount, RunCapacityFor(n));
  EXPECT_LE(out.linkTableSize, LinkTableCapacityFor(n));
  for (u32 i = 0; i < out.runCount; ++i)
    p.runs.push_back({runs[i].kind, runs[i].start, runs[i].end, runs[i].sizeNumber});
  u32 at = 0;
  while (at + 4 <= out.linkTableSize && ReadU32(&links[at]) != kLinkTableEnd) {
    const char* target = reinterpret_cast<const char*>(&links[at + 4]);
    p.links.push_back({ReadU32(&links[at]), target});
    EXPECT_EQ(FindLinkInTable(links.data(), ReadU32(&links[at])), std::string(target));
    at += 4 + static_cast<u32>((strlen(target) + 4) & ~3u);
  }
  EXPECT_EQ(at + 4, out.linkTableSize) << "the end mark closes the table";
  EXPECT_EQ(p.links.size(), out.linkCount);
  return p;
}

TEST(Markup, TagsBecomeRunsOverThePlainText) {
  struct Case {
    const char* input;
    const char* plain;
    std::vector<Span> runs;
    std::vector<Link> links;
  } cases[] = {
      {"no tags at all", "no tags at all", {}, {}},
      {"", "", {}, {}},
      {"<B>bold</b>", "bold", {{BoldMarkup, 0, 4, 0}}, {}},  // case is ignored
      {"<b>Welcome</b>", "Welcome", {{BoldMarkup, 0, 7, 0}}, {}},
      {"a<i>b</i><U>c</U><s>d</S>e", "abcde",
       {{ItalicMarkup, 1, 2, 0}, {UnderlineMarkup, 2, 3, 0}, {StrikeOutMarkup, 3, 4, 0}}, {}},
      // A repeated opening tag keeps the first start; the second closing tag is text.
      {"<b>a<b>b</b>c</b>", "abc</b>", {{BoldMarkup, 0, 2, 0}}, {}},
      {"<fontsize=12>x</font>", "x", {{FontSizeMarkup, 0, 1, 12}}, {}},
      {"<fontsize=1x2>x</font>", "x", {{FontSizeMarkup, 0, 1, 12}}, {}},  // non-digits skipped
      // The size number is one for all kinds: a run closed later takes the latest.
      {"<b>a<fontsize=8>b</font>c</b>", "abc",
       {{FontSizeMarkup, 1, 2, 8}, {BoldMarkup, 0, 3, 8}}, {}},
      {"<fontsize=9>a</font><fontsize=>b</font>", "ab",
       {{FontSizeMarkup, 0, 1, 9}, {FontSizeMarkup, 1, 2, 0}}, {}},
      {"<black>k</black><white>w</white><red>r</red><green>g</green><blue>b</blue>", "kwrgb",
       {{BlackMarkup, 0, 1, 0}, {WhiteMarkup, 1, 2, 0}, {RedMarkup, 2, 3, 0},
        {GreenMarkup, 3, 4, 0}, {BlueMarkup, 4, 5, 0}}, {}},
      {"a < b", "a < b", {}, {}},
      {"<", "<", {}, {}},
      {"x<b", "x<b", {}, {}},  // a tag cut by the end of the text is text
      {"</b>", "</b>", {}, {}},
      {"<unknown>t</unknown>", "<unknown>t</unknown>", {}, {}},
      {"Read <a href=\"x\">this</a> first.", "Read <a href=\"x\">this</a> first.", {}, {}},
      // Never closed: to the end of the text, in kind order after the closed runs.
      {"<red>x", "x", {{RedMarkup, 0, 1, 0}}, {}},
      {"<blue>a<i>b</i><b>c", "abc",
       {{ItalicMarkup, 1, 2, 0}, {BoldMarkup, 2, 3, 0}, {BlueMarkup, 0, 3, 0}}, {}},
      {"<b>", "", {{BoldMarkup, 0, 0, 0}}, {}},
      // Links: the target up to ">", an entry at the run's start when the target is not empty.
      {"<link=#InstallDir#readme.txt>Read me</link>", "Read me", {{LinkMarkup, 0, 7, 0}},
       {{0, "#InstallDir#readme.txt"}}},
      {"<link=>x</link>", "x", {{LinkMarkup, 0, 1, 0}}, {}},
      {"see <LINK=a>A</LINK> and <link=bcdef>B</link>.", "see A and B.",
       {{LinkMarkup, 4, 5, 0}, {LinkMarkup, 10, 11, 0}}, {{4, "a"}, {10, "bcdef"}}},
      {"<link=abc>unclosed", "unclosed", {{LinkMarkup, 0, 8, 0}}, {}},
      // A link opened again keeps its start and takes the later target.
      {"<link=one>a<link=two>b</link>", "ab", {{LinkMarkup, 0, 2, 0}}, {{0, "two"}}},
      // A missing ">" takes the rest of the text as the argument and ends the text.
      {"x<link=target without end", "x", {{LinkMarkup, 1, 1, 0}}, {}},
      {"x<fontsize=12 and more", "x", {{FontSizeMarkup, 1, 1, 12}}, {}},
      {"</link>", "</link>", {}, {}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.input);
    EXPECT_EQ(p.plain, c.plain) << c.input;
    EXPECT_EQ(p.runs, c.runs) << c.input;
    EXPECT_EQ(p.links, c.links) << c.input;
  }
}

// Inputs that fill each buffer to its documented bound: every character an opening tag of
// three, a link whose entry takes all the room its tags left, output as long as the input.
TEST(Markup, BuffersOfTheDocumentedBoundsSuffice) {
  struct Case {
    std::string input;
    size_t runs, links;
  } cases[] = {
      {"<b><i><u><s>", 4, 0},
      {"<b><i><u><s>x", 4, 0},
      {"<b><i><u><s>xy", 4, 0},
      {"<link=a>1</link><link=bcd>2</link><link=efghi>3</link>", 3, 3},
      {std::string(1000, '<'), 0, 0},
      {std::string(999, 'x'), 0, 0},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.input);
    EXPECT_EQ(p.runs.size(), c.runs) << c.input;
    EXPECT_EQ(p.links.size(), c.links) << c.input;
  }
  EXPECT_EQ(RunCapacityFor(0), 0u);
  EXPECT_EQ(RunCapacityFor(3), 1u);
  EXPECT_EQ(RunCapacityFor(4), 2u);
}

TEST(Markup, ATargetWithANulEndsThereAndAnEmptyOneMakesNoEntry) {
  
  EXPECT_EQ(Parse(std::string("<link=ab\0cd>x</link>", 20)).links,
            (std::vector<Link>{{0, "ab"}}));
  EXPECT_TRUE(Parse(std::string("<link=\0cd>x</link>", 18)).links.empty());
}

TEST(Markup, EachKindSetsItsRichEditEffect) {
  struct Case {
    u32 kind, mask, colour;
  } cases[] = {
      {BoldMarkup, 0x1, 0},
      {ItalicMarkup, 0x2, 0},
      {UnderlineMarkup, 0x4, 0},
      {StrikeOutMarkup, 0x8, 0},
      {LinkMarkup, 0x20, 0},
      {FontSizeMarkup, 0x80000000, 0},
      {BlackMarkup, 0x40000000, 0},
      {WhiteMarkup, 0x40000000, 0xFFFFFF},
      {RedMarkup, 0x40000000, 0x0000FF},
      {GreenMarkup, 0x40000000, 0x00FF00},
      {BlueMarkup, 0x40000000, 0xFF0000},
      {kMarkupKindCount, 0, 0},  // no such kind: no effect
  };
  for (const Case& c : cases) {
    MarkupEffect e = EffectOf(c.kind);
    EXPECT_EQ(e.mask, c.mask) << c.kind;
    EXPECT_EQ(e.colour, c.colour) << c.kind;
  }
}

// A link table as SetFormattedText keeps it: allocated, parsed from `input`.
u8* TableOf(const char* input) {
  ParsedMarkup parsed;
  u32 n = static_cast<u32>(strlen(input));
  if (!AllocateParsedMarkup(&parsed, n)) return nullptr;
  ParseMarkup(input, n, &parsed);
  u8* table = parsed.links;
  parsed.links = nullptr;
  ReleaseParsedMarkup(&parsed);
  return table;
}

class LinkTables : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetFaults();
    ClearLinkTables();
  }
  int controls_[kLinkTableControls + 1] = {};
};

TEST_F(LinkTables, EachControlKeepsItsOwnTableUntilThePageStarts) {
  RegisterLinkTable(&controls_[0], TableOf("<link=first>a</link> <link=second>b</link>"));
  RegisterLinkTable(&controls_[1], TableOf("xy<link=other>c</link>"));
  EXPECT_STREQ(FindLinkTarget(&controls_[0], 0), "first");
  EXPECT_STREQ(FindLinkTarget(&controls_[0], 2), "second");
  EXPECT_EQ(FindLinkTarget(&controls_[0], 1), nullptr);
  EXPECT_STREQ(FindLinkTarget(&controls_[1], 2), "other");
  EXPECT_EQ(FindLinkTarget(&controls_[2], 0), nullptr);
  EXPECT_EQ(FindLinkTarget(nullptr, 0), nullptr);
  // A new text for a control replaces its table (the old one is freed: LeakSanitizer).
  RegisterLinkTable(&controls_[0], TableOf("<link=new>a</link>"));
  EXPECT_STREQ(FindLinkTarget(&controls_[0], 0), "new");
  EXPECT_EQ(FindLinkTarget(&controls_[0], 2), nullptr);
  ClearLinkTables();
  EXPECT_EQ(FindLinkTarget(&controls_[0], 0), nullptr);
  EXPECT_EQ(FindLinkTarget(&controls_[1], 2), nullptr);
}

TEST_F(LinkTables, PastFiftyControlsATableIsDroppedAndTheOthersStay) {
  for (int& control : controls_) RegisterLinkTable(&control, TableOf("<link=t>a</link>"));
  for (u32 i = 0; i < kLinkTableControls; ++i)
    EXPECT_STREQ(FindLinkTarget(&controls_[i], 0), "t") << i;
  EXPECT_EQ(FindLinkTarget(&controls_[kLinkTableControls], 0), nullptr);
  // A control that has a place still gets its new table.
  RegisterLinkTable(&controls_[7], TableOf("<link=u>a</link>"));
  EXPECT_STREQ(FindLinkTarget(&controls_[7], 0), "u");
  RegisterLinkTable(nullptr, TableOf("<link=v>a</link>"));  // freed, not kept
}

// Short of memory for the registry: the table is freed (LeakSanitizer) and the control's links
// have no target; the next page tries again.
TEST_F(LinkTables, WithoutMemoryForTheRegistryTheTableIsDropped) {
  u8* table = TableOf("<link=t>a</link>");
  ASSERT_NE(table, nullptr);
  FailCall(FaultSite::Memory, 1, 1);
  RegisterLinkTable(&controls_[0], table);
  EXPECT_TRUE(FaultHappened(FaultSite::Memory));
  EXPECT_EQ(FindLinkTarget(&controls_[0], 0), nullptr);
  ResetFaults();
  ClearLinkTables();
  RegisterLinkTable(&controls_[0], TableOf("<link=t>a</link>"));
  EXPECT_STREQ(FindLinkTarget(&controls_[0], 0), "t");
}

class LinkTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gState;
    gState.installFolder = installFolder_;
    gState.sourcePath = sourcePath_;
  }
  void TearDown() override { gState = saved_; }
  InstallState saved_;
  char installFolder_[260] = "C:\\Program Files\\Product\\";
  char sourcePath_[260] = "D:\\setup.exe";
};

TEST_F(LinkTargets, FolderVariablesAreExpandedAndATargetThatDoesNotFitIsRefused) {
  char buffer[kLinkTargetCapacity];
  EXPECT_TRUE(ExpandLinkTarget(buffer, "#InstallDir#\\readme.txt"));
  EXPECT_STREQ(buffer, "C:\\Program Files\\Product\\readme.txt");
  EXPECT_TRUE(ExpandLinkTarget(buffer, "http://example.com/"));
  EXPECT_STREQ(buffer, "http://example.com/");
  std::string fits(kLinkTargetCapacity - 1, 'a'), tooLong(kLinkTargetCapacity, 'a');
  EXPECT_TRUE(ExpandLinkTarget(buffer, fits.c_str()));
  EXPECT_EQ(std::string(buffer), fits);
  EXPECT_FALSE(ExpandLinkTarget(buffer, tooLong.c_str()));
  EXPECT_STREQ(buffer, "");
  std::string grows = std::string(kLinkTargetCapacity - 20, 'a') + "#InstallDir#";
  EXPECT_FALSE(ExpandLinkTarget(buffer, grows.c_str()));
  EXPECT_FALSE(ExpandLinkTarget(buffer, "#NoSuchFolder#"));  // expands to nothing
}

TEST(LinkExtensionHint, TheTargetsOwnExtensionOrAWebPage) {
  struct Case {
    const char* target;
    const char* hint;
  } cases[] = {
      {"C:\\Product\\readme.txt", ".txt"}, {"notes.TXT", ".TXT"},
      {"http://example.com/", ".htm"},     {"page.html", ".htm"},
      {"a.js", ".htm"},                    {".txt", ".txt"},
      {"txt", ".htm"},                     {"", ".htm"},
  };
  for (const Case& c : cases) EXPECT_STREQ(DocumentExtensionHint(c.target), c.hint) << c.target;
}

}  // namespace
