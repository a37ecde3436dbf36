#include "wizard/formatted_text/markup.h"

#include "platform/memory.h"
#include "platform/text.h"

namespace lading {
namespace {

struct Tag {
  const char* open;
  const char* close;
  MarkupEffect effect;
};

// The matching order: for each kind its opening tag, then its closing tag.
const Tag kTags[kMarkupKindCount] = {
    {"<b>", "</b>", {0x1, 0}},
    {"<i>", "</i>", {0x2, 0}},
    {"<u>", "</u>", {0x4, 0}},
    {"<s>", "</s>", {0x8, 0}},
    {"<link=", "</link>", {0x20, 0}},
    {"<fontsize=", "</font>", {kSizeMask, 0}},
    {"<black>", "</black>", {kColourMask, 0x000000}},
    {"<white>", "</white>", {kColourMask, 0xFFFFFF}},
    {"<red>", "</red>", {kColourMask, 0x0000FF}},
    {"<green>", "</green>", {kColourMask, 0x00FF00}},
    {"<blue>", "</blue>", {kColourMask, 0xFF0000}},
};

constexpr u32 kNotOpen = 0xFFFFFFFF;

// The length of `tag` when the `rest` characters at `at` begin with it (case ignored), else 0.
u32 MatchTag(const char* at, u32 rest, const char* tag) {
  u32 n = 0;
  for (; tag[n]; ++n)
    if (n >= rest || LowerAscii(at[n]) != LowerAscii(tag[n])) return 0;
  return n;
}

// The characters before the next ">" (all that are left when there is none).
u32 ArgumentLength(const char* at, u32 rest) {
  u32 n = 0;
  while (n < rest && at[n] != '>') ++n;
  return n;
}

struct ParseState {
  const char* text;
  u32 length, in;
  u32 openAt[kMarkupKindCount];
  u32 sizeNumber;
  const char* target;
  u32 targetLength;
  ParsedMarkup* out;
};

void AddRun(ParseState* s, u32 kind) {
  MarkupRun& run = s->out->runs[s->out->runCount++];
  run.kind = kind;
  run.start = s->openAt[kind];
  run.end = s->out->plainLength;
  run.sizeNumber = s->sizeNumber;
  s->openAt[kind] = kNotOpen;
}

void AddLink(ParseState* s, u32 start) {
  ParsedMarkup* out = s->out;
  // The table is walked by the targets' terminators: a NUL inside a target ends it there.
  u32 length = 0;
  while (length < s->targetLength && s->target[length]) ++length;
  s->targetLength = 0;
  if (length == 0) return;
  u8* entry = out->links + out->linkTableSize - 4;  // over the end mark
  WriteU32(entry, start);
  u32 padded = (length + 1 + 3) & ~3u;
  for (u32 i = 0; i < padded; ++i) entry[4 + i] = i < length ? s->target[i] : 0;
  out->linkTableSize += 4 + padded;
  WriteU32(out->links + out->linkTableSize - 4, kLinkTableEnd);
  ++out->linkCount;
}

// Takes the argument of an opening link or size tag; input goes on after its ">".
void TakeArgument(ParseState* s, u32 kind) {
  const char* at = s->text + s->in;
  u32 n = ArgumentLength(at, s->length - s->in);
  if (kind == LinkMarkup) {
    s->target = at;
    s->targetLength = n;
  } else {
    s->sizeNumber = 0;
    for (u32 i = 0; i < n; ++i)
      if (at[i] >= '0' && at[i] <= '9') s->sizeNumber = s->sizeNumber * 10 + (at[i] - '0');
  }
  s->in += n < s->length - s->in ? n + 1 : n;
}

// Acts on a tag at the current "<"; false when none of the table matches there.
bool TakeTag(ParseState* s) {
  const char* at = s->text + s->in;
  u32 rest = s->length - s->in;
  for (u32 kind = 0; kind < kMarkupKindCount; ++kind) {
    if (u32 n = MatchTag(at, rest, kTags[kind].open)) {
      // A repeated opening tag keeps the earlier start.
      if (s->openAt[kind] == kNotOpen) s->openAt[kind] = s->out->plainLength;
      s->in += n;
      if (kind == LinkMarkup || kind == FontSizeMarkup) TakeArgument(s, kind);
      return true;
    }
    if (u32 n = MatchTag(at, rest, kTags[kind].close)) {
      if (s->openAt[kind] == kNotOpen) return false;  // a closing tag of nothing is text
      u32 start = s->openAt[kind];
      AddRun(s, kind);
      if (kind == LinkMarkup) AddLink(s, start);
      s->in += n;
      return true;
    }
  }
  return false;
}

}  // namespace

MarkupEffect EffectOf(u32 kind) {
  return kind < kMarkupKindCount ? kTags[kind].effect : MarkupEffect{0, 0};
}

void ParseMarkup(const char* text, u32 length, ParsedMarkup* out) {
  ParseState s = {};
  s.text = text;
  s.length = length;
  s.out = out;
  for (u32& at : s.openAt) at = kNotOpen;
  out->plainLength = out->runCount = out->linkCount = 0;
  out->linkTableSize = 4;
  WriteU32(out->links, kLinkTableEnd);
  while (s.in < length) {
    if (text[s.in] != '<' || !TakeTag(&s)) out->plain[out->plainLength++] = text[s.in++];
  }
  out->plain[out->plainLength] = 0;
  // Kinds still open run to the end of the text; an unclosed link has no target entry.
  for (u32 kind = 0; kind < kMarkupKindCount; ++kind)
    if (s.openAt[kind] != kNotOpen) AddRun(&s, kind);
}

bool AllocateParsedMarkup(ParsedMarkup* out, u32 length) {
  *out = ParsedMarkup{};
  u32 runBytes = RunCapacityFor(length) * static_cast<u32>(sizeof(MarkupRun));
  out->runs = static_cast<MarkupRun*>(Allocate(runBytes + PlainCapacityFor(length)));
  out->links = static_cast<u8*>(Allocate(LinkTableCapacityFor(length)));
  if (!out->runs || !out->links) {
    ReleaseParsedMarkup(out);
    return false;
  }
  out->plain = reinterpret_cast<char*>(out->runs) + runBytes;
  return true;
}

void ReleaseParsedMarkup(ParsedMarkup* out) {
  Release(out->runs);
  Release(out->links);
  out->plain = nullptr;
}

const char* FindLinkInTable(const u8* table, u32 start) {
  if (!table) return nullptr;
  for (const u8* entry = table; ReadU32(entry) != kLinkTableEnd;) {
    const char* target = reinterpret_cast<const char*>(entry + 4);
    if (ReadU32(entry) == start) return target;
    entry += 4 + ((TextLength(target) + 1 + 3) & ~3u);
  }
  return nullptr;
}

}  // namespace lading
