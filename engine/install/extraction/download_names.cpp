/*
 * Builds a download's text names with bounded appends, each returning false rather than leaving a
 * cut name, and computes a progress percentage in 64-bit arithmetic.
 */
#include "install/extraction/download_names.h"

#include "platform/text.h"

namespace lading {
namespace {

// Offsets from 2 GB on stay positive: lading names the pieces with unsigned numbers.
bool AppendNumber(char* out, u32 capacity, u32 value) {
  // Ten digits hold any u32 (at most 4294967295) plus the terminator; digits are written backwards
  // from the end, e.g. 305 stores '5', '0', '3', so digits + at starts at '3'.
  char digits[11];
  u32 at = sizeof digits - 1;
  digits[at] = 0;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  return AppendText(out, digits + at, capacity);
}

bool IsLetter(char c) { return LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z'; }

}  // namespace

bool FormPieceName(char* out, u32 capacity, const char* prefix, u32 dataOffset) {
  CopyText(out, "", capacity);
  return AppendText(out, prefix, capacity) && AppendNumber(out, capacity, dataOffset) &&
         AppendText(out, ".bin", capacity);
}

bool FileAddressToPath(const char* address, char* path, u32 capacity) {
  constexpr char kScheme[] = "file://";
  if (!StartsWithNoCase(address, kScheme)) return false;
  const char* rest = address + sizeof kScheme - 1;
  const char* drive = nullptr;
  for (const char* c = rest; *c && c[1]; ++c)
    if (c > rest && *c == ':' && (c[1] == '/' || c[1] == '\\') && IsLetter(c[-1])) {
      drive = c - 1;
      break;
    }
  if (!drive || TextLength(drive) >= capacity) return false;
  u32 n = CopyText(path, drive, capacity);
  for (u32 i = 0; i < n; ++i)
    if (path[i] == '/') path[i] = '\\';
  return true;
}

bool FormDownloadFolderName(char* out, u32 capacity, const char* tempFolder, u32 number) {
  CopyText(out, "", capacity);
  if (!AppendText(out, tempFolder, capacity)) return false;
  u32 n = TextLength(out);
  if ((n == 0 || out[n - 1] != '\\') && !AppendText(out, "\\", capacity)) return false;
  return AppendText(out, "velltmp", capacity) && AppendNumber(out, capacity, number);
}

u32 PercentBetween(u32 from, u32 to, u32 done, u32 total) {
  if (total == 0 || to <= from) return from;
  if (done > total) done = total;
  // Widening to 64 bits keeps (to - from) × done from overflowing; e.g. from 0, to 100, done 3,
  // total 4 gives 75.
  return from + static_cast<u32>(static_cast<uint64_t>(to - from) * done / total);
}

}  // namespace lading
