// The markup of page texts: "<b>", "<i>", "<u>", "<s>", "<link=target>", "<fontsize=n>" and
// five colour tags, each with its closing tag, matched without regard to case. Parsing turns
// a text into the plain text a control shows, the runs of formatting over it and the table of
// link targets. Plain string work: the rich edit calls are in formatted_text_win32.cpp.
#pragma once

#include "platform/types.h"

namespace lading {

enum MarkupKind : u32 {
  BoldMarkup, ItalicMarkup, UnderlineMarkup, StrikeOutMarkup, LinkMarkup, FontSizeMarkup,
  BlackMarkup, WhiteMarkup, RedMarkup, GreenMarkup, BlueMarkup, kMarkupKindCount
};

// What a kind sets in a rich edit CHARFORMATA: its mask bit (CFM_*), and for colour kinds
// the COLORREF (0x00BBGGRR).
struct MarkupEffect {
  u32 mask;
  u32 colour;
};
MarkupEffect EffectOf(u32 kind);

constexpr u32 kColourMask = 0x40000000;  // CFM_COLOR
constexpr u32 kSizeMask = 0x80000000;    // CFM_SIZE
constexpr u32 kTwipsPerPoint = 20;

// Formatting of the plain characters [start, end); `sizeNumber` is the point size current
// when the run was closed (used by FontSizeMarkup only).
struct MarkupRun {
  u32 kind, start, end, sizeNumber;
};

// The result of parsing, in buffers of the capacities below for the input's length. The
// link table holds entries of a u32 start (the start of the link's run) and the target with
// its NUL, each padded to a multiple of 4 bytes, ended by the start value kLinkTableEnd.
struct ParsedMarkup {
  char* plain;
  u32 plainLength;
  MarkupRun* runs;
  u32 runCount;
  u8* links;
  u32 linkCount;
  u32 linkTableSize;  // bytes used, end mark included
};
constexpr u32 kLinkTableEnd = 0xFFFFFFFF;

// Room that parsing `inputLength` characters can need at most: every character copied plus
// the terminator; one run per opening tag, and the shortest opening tag has three characters;
// per link an entry no longer than the tags and target it came from, plus the end mark.
inline u32 PlainCapacityFor(u32 inputLength) { return inputLength + 1; }
inline u32 RunCapacityFor(u32 inputLength) { return inputLength / 3 + (inputLength % 3 != 0); }
inline u32 LinkTableCapacityFor(u32 inputLength) { return inputLength + 5; }

// On entry `out`'s buffers hold the capacities above for `length`; on exit they hold the plain
// text (terminated), the runs in the order they were closed (runs still open at the end last,
// in kind order) and the link table. Never writes past those capacities.
void ParseMarkup(const char* text, u32 length, ParsedMarkup* out);

// Allocates the three buffers for `length` input characters in two blocks (the link table on
// its own, as it may outlive the rest); false, with nothing held, when memory is short.
bool AllocateParsedMarkup(ParsedMarkup* out, u32 length);
void ReleaseParsedMarkup(ParsedMarkup* out);

// The target of the link whose run starts at `start` in a table made by ParseMarkup, or null.
const char* FindLinkInTable(const u8* table, u32 start);

}  // namespace lading
