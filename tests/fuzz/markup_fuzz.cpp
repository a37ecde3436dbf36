// ParseMarkup on arbitrary bytes. The three buffers are allocated with exactly the documented
// capacities for the input's length (one run per three characters, plain text of input + 1
// bytes, link table of input + 5 bytes), so AddressSanitizer stops any write past them. Checks
// that the plain text is terminated, every run lies inside it with a known kind, and the link
// table is well formed: its entries start at a link run's start, end inside the table and
// are found again by FindLinkInTable.
#include <stdlib.h>
#include <string.h>

#include "wizard/formatted_text/markup.h"

using namespace lading;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 70000) return 0;
  u32 n = static_cast<u32>(size);
  char* input = static_cast<char*>(malloc(size ? size : 1));
  memcpy(input, data, size);
  ParsedMarkup out = {};
  out.plain = static_cast<char*>(malloc(PlainCapacityFor(n)));
  out.runs = static_cast<MarkupRun*>(malloc(RunCapacityFor(n) * sizeof(MarkupRun) + 1));
  out.links = static_cast<u8*>(malloc(LinkTableCapacityFor(n)));
  ParseMarkup(input, n, &out);

  if (out.plainLength > n || out.plain[out.plainLength] != 0) abort();
  if (out.runCount > RunCapacityFor(n)) abort();
  u32 linkRuns = 0;
  for (u32 i = 0; i < out.runCount; ++i) {
    const MarkupRun& r = out.runs[i];
    if (r.kind >= kMarkupKindCount || r.start > r.end || r.end > out.plainLength) abort();
    if (r.kind == LinkMarkup) ++linkRuns;
  }
  if (out.linkTableSize < 4 || out.linkTableSize > LinkTableCapacityFor(n)) abort();
  if (out.linkCount > linkRuns) abort();
  u32 at = 0, entries = 0;
  while (ReadU32(out.links + at) != kLinkTableEnd) {
    u32 start = ReadU32(out.links + at);
    const char* target = reinterpret_cast<const char*>(out.links + at + 4);
    size_t room = out.linkTableSize - at - 4;
    size_t length = strnlen(target, room);
    if (length == 0 || length == room) abort();  // a target, terminated inside the table
    bool startsALink = false;
    for (u32 i = 0; i < out.runCount; ++i)
      startsALink |= out.runs[i].kind == LinkMarkup && out.runs[i].start == start;
    if (!startsALink) abort();
    const char* found = FindLinkInTable(out.links, start);
    if (!found || ReadU32(found - 4) != start) abort();
    at += 4 + static_cast<u32>((length + 4) & ~size_t{3});
    if (at + 4 > out.linkTableSize || ++entries > out.linkCount) abort();
  }
  if (at + 4 != out.linkTableSize || entries != out.linkCount) abort();

  free(out.links);
  free(out.runs);
  free(out.plain);
  free(input);
  return 0;
}
