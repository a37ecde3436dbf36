// The walks over the INI, registry and file-modification lists on arbitrary bytes. The first
// byte chooses the list and whether it is scrambled; the rest becomes the list, copied into a
// block of exactly its size, so AddressSanitizer reports any read past its end. Every string
// and pattern a walk yields must lie inside the list, strings terminated there, and the walk
// must end after at most the records its count promises.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "install/integration/edit_records.h"

using namespace lading;

namespace {

const u8* gList;
u32 gSize;

void CheckText(const char* text) {
  const u8* at = reinterpret_cast<const u8*>(text);
  if (at < gList || at >= gList + gSize) abort();
  if (!memchr(at, 0, static_cast<size_t>(gList + gSize - at))) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  u8 choice = data[0];
  gSize = static_cast<u32>(size - 1);
  u8* list = static_cast<u8*>(malloc(gSize ? gSize : 1));
  memcpy(list, data + 1, gSize);
  gList = list;
  // The keys of the three lists.
  if (choice & 0x80) Unscramble(list, gSize, static_cast<u8>(64 + (choice & 3)));
  EditWalk walk = WalkEdits(gSize ? list : nullptr, gSize);
  u32 promised = gSize >= 2 ? static_cast<u32>(list[0] | (list[1] << 8)) : 0;
  u32 read = 0;
  switch ((choice & 0x7F) % 3) {
    case 0: {
      IniEntry e;
      while (NextIniEntry(&walk, &e)) {
        for (const char* t : {e.file, e.section, e.key, e.value}) CheckText(t);
        ++read;
      }
      break;
    }
    case 1: {
      RegistryEntry e;
      while (NextRegistryEntry(&walk, &e)) {
        for (const char* t : {e.key, e.name, e.data}) CheckText(t);
        ++read;
      }
      break;
    }
    default: {
      FileEdit e;
      while (NextFileEdit(&walk, &e)) {
        CheckText(e.file);
        CheckText(e.text);
        if (e.patternLength && (e.pattern < gList || e.pattern + e.patternLength > gList + gSize)) abort();
        ++read;
      }
      break;
    }
  }
  if (read > promised) abort();
  // A walk that has ended stays ended.
  IniEntry again;
  if ((choice & 0x7F) % 3 == 0 && NextIniEntry(&walk, &again)) abort();
  free(list);
  return 0;
}
