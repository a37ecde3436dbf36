// GetTextIn on an arbitrary language record. The record is copied into a block of exactly its
// size, so AddressSanitizer reports any read past its end; every text returned must be
// terminated inside the record or be the shared empty text.
#include <stdlib.h>
#include <string.h>

#include "messages/text_table.h"

using namespace lading;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* record = static_cast<u8*>(malloc(size ? size : 1));
  memcpy(record, data, size);
  u32 recordSize = static_cast<u32>(size);
  const char* empty = GetTextIn(record, recordSize, 13, 0);
  for (i32 section = -1; section <= 13; ++section) {
    const i32 indices[] = {-1, 0, 1, 2, 3, 5, 8, 35, 36, 255, 65535, 65536};
    for (i32 index : indices) {
      const char* text = GetTextIn(record, recordSize, section, index);
      if (text == empty) continue;
      const u8* at = reinterpret_cast<const u8*>(text);
      if (at < record || at >= record + recordSize) abort();
      if (!memchr(at, 0, static_cast<size_t>(record + recordSize - at))) abort();
    }
  }
  free(record);
  return 0;
}
