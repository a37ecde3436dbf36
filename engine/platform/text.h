// Bounded 8-bit text helpers. Every copy into a fixed buffer takes the buffer's capacity and
// always leaves the result terminated inside it.
#pragma once

#include "platform/types.h"

namespace lading {

u32 TextLength(const char* text);
// Copies at most capacity - 1 characters; returns the length stored.
u32 CopyText(char* destination, const char* source, u32 capacity);
// Appends at most what fits; returns false when the text had to be cut.
bool AppendText(char* destination, const char* source, u32 capacity);
char LowerAscii(char c);
bool EqualNoCase(const char* a, const char* b);
bool StartsWithNoCase(const char* text, const char* prefix);
// Returns the last occurrence of `c`, or null.
const char* FindLast(const char* text, char c);
const char* FindFirst(const char* text, char c);
// Writes the decimal form of `value` (with '-' when negative); returns its length.
u32 FormatDecimal(char* destination, i32 value, u32 capacity);
// Four or more upper-case hex digits, as " (error %4.4X)" needs.
u32 FormatHex(char* destination, u32 value, u32 minDigits, u32 capacity);

}  // namespace lading
