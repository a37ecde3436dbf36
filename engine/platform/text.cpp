/*
 * Bounded 8-bit string routines: length, copy and append into fixed buffers, ASCII-only case
 * folding and comparison, character search, and decimal or hex formatting. The formatters build
 * their digits in reverse in a local array and hand the result to CopyText, so every write into a
 * caller's buffer goes through that one bounded copy.
 */
#include "platform/text.h"

namespace lading {

u32 TextLength(const char* text) {
  u32 n = 0;
  while (text[n]) ++n;
  return n;
}

u32 CopyText(char* destination, const char* source, u32 capacity) {
  // With no room even for the terminator, nothing is written.
  if (capacity == 0) return 0;
  u32 n = 0;
  // Capacity 4 with "hello" stores "hel" and a terminator and returns 3.
  while (n + 1 < capacity && source[n]) {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = 0;
  return n;
}

bool AppendText(char* destination, const char* source, u32 capacity) {
  u32 used = 0;
  while (used < capacity && destination[used]) ++used;
  // No terminator within `capacity` means the existing text already fills the buffer, so nothing
  // is written.
  if (used >= capacity) return false;
  u32 copied = CopyText(destination + used, source, capacity - used);
  // The source was cut exactly when CopyText stopped before reaching its terminator.
  return source[copied] == 0;
}

// Only A to Z are changed; bytes of other code pages pass through unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualNoCase(const char* a, const char* b) {
  while (*a && LowerAscii(*a) == LowerAscii(*b)) {
    ++a;
    ++b;
  }
  // The loop stops at the end of `a` or at the first mismatch, so this final comparison also
  // catches a `b` that runs longer.
  return LowerAscii(*a) == LowerAscii(*b);
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++prefix, ++text) {
    if (LowerAscii(*text) != LowerAscii(*prefix)) return false;
  }
  return true;
}

const char* FindLast(const char* text, char c) {
  const char* found = nullptr;
  for (; *text; ++text)
    if (*text == c) found = text;
  return found;
}

const char* FindFirst(const char* text, char c) {
  for (; *text; ++text)
    if (*text == c) return text;
  return nullptr;
}

u32 FormatDecimal(char* destination, i32 value, u32 capacity) {
  char digits[12];
  u32 n = 0;
  // Negating in unsigned arithmetic keeps INT_MIN in range: -2147483648 gives a magnitude of
  // 2147483648.
  u32 magnitude = value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) digits[n++] = '-';
  char ordered[13];
  for (u32 i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
  ordered[n] = 0;
  return CopyText(destination, ordered, capacity);
}

// Padding stops at 8 digits, so the local arrays never overflow; value 0x1F with minDigits 4 gives
// "001F".
u32 FormatHex(char* destination, u32 value, u32 minDigits, u32 capacity) {
  char digits[9];
  u32 n = 0;
  do {
    u32 d = value & 15;
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    value >>= 4;
  } while (value);
  while (n < minDigits && n < 8) digits[n++] = '0';
  char ordered[9];
  for (u32 i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
  ordered[n] = 0;
  return CopyText(destination, ordered, capacity);
}

}  // namespace lading
