/*
 * Finds a TrueType font's full name in two scans. The first scans the table directory after the
 * 12-byte header for the "name" table. The second scans that table's 12-byte name records and
 * copies the string of each Macintosh record with name id 4, so the last such record wins. Every
 * read is first checked with Holds.
 */
#include "install/integration/font_name.h"

namespace lading {
namespace {

constexpr u32 kMaxTableRecords = 40;

// TrueType numbers are big-endian; `at` has been checked to hold the bytes.
u32 Big16(const u8* at) { return (static_cast<u32>(at[0]) << 8) | at[1]; }
u32 Big32(const u8* at) { return (Big16(at) << 16) | Big16(at + 2); }

// Tests offset first, so size - offset cannot wrap: with size 100, offset 90 and count 16, 16 <=
// 10 fails.
bool Holds(u32 size, u32 offset, u32 count) { return offset <= size && count <= size - offset; }

}  // namespace

void ReadTrueTypeFullName(const u8* font, u32 size, char* name, u32 capacity) {
  if (capacity == 0) return;
  name[0] = 0;
  if (!Holds(size, 0, 12)) return;
  u32 tables = Big16(font + 4);
  if (tables > kMaxTableRecords) tables = kMaxTableRecords;
  u32 nameTable = 0;
  bool found = false;
  for (u32 i = 0; i < tables && !found; ++i) {
    // Directory records are 16 bytes after the 12-byte header: table 0 at 12, table 1 at 28.
    u32 record = 12 + i * 16;
    if (!Holds(size, record, 16)) return;
    const u8* r = font + record;
    if (r[0] == 'n' && r[1] == 'a' && r[2] == 'm' && r[3] == 'e') {
      nameTable = Big32(r + 8);
      found = true;
    }
  }
  if (!found || !Holds(size, nameTable, 6)) return;
  u32 count = Big16(font + nameTable + 2);
  u32 storage = nameTable + Big16(font + nameTable + 4);
  if (storage < nameTable) return;  // wrapped past 2^32
  for (u32 i = 0; i < count; ++i) {
    u32 record = nameTable + 6 + i * 12;
    if (!Holds(size, record, 12)) return;
    const u8* r = font + record;
    // Platform id at r, name id at r + 6; encoding and language are not checked.
    if (Big16(r) != 1 || Big16(r + 6) != 4) continue;
    u32 length = Big16(r + 8);
    u32 offset = storage + Big16(r + 10);
    // A record whose string lies outside the file is skipped without ending the scan.
    if (offset < storage || !Holds(size, offset, length)) continue;
    // Leaves room for the terminator: with length 600 and capacity 520, 519 bytes are copied.
    u32 n = length < capacity - 1 ? length : capacity - 1;
    for (u32 k = 0; k < n; ++k) name[k] = static_cast<char>(font[offset + k]);
    name[n] = 0;
  }
}

}  // namespace lading
