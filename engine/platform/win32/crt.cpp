// The handful of C library routines that the compiler emits calls to (structure copies and
// clears) and that zlib and libbz2 link against. The engine carries its own so that it
// imports nothing beyond the Windows 95 system DLLs: MSVCRT.DLL is not on a clean Windows 95.
#include <stddef.h>
#include <windows.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  const unsigned char* s = static_cast<const unsigned char*>(source);
  while (count--) *d++ = *s++;
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  const unsigned char* s = static_cast<const unsigned char*>(source);
  if (d < s) {
    while (count--) *d++ = *s++;
  } else {
    d += count;
    s += count;
    while (count--) *--d = *--s;
  }
  return destination;
}

void* memset(void* destination, int value, size_t count) {
  unsigned char* d = static_cast<unsigned char*>(destination);
  while (count--) *d++ = static_cast<unsigned char>(value);
  return destination;
}

int memcmp(const void* a, const void* b, size_t count) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  for (; count; --count, ++x, ++y)
    if (*x != *y) return *x < *y ? -1 : 1;
  return 0;
}

size_t strlen(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

void* malloc(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }
void* calloc(size_t count, size_t size) {
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (count * size) != 0 ? count * size : 1);
}
void free(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // extern "C"
