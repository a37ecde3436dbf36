// ExpandVariables on arbitrary text and capacity. Input: two bytes of capacity (little-endian),
// then the text. Checks that the destination is written only inside its capacity (it is
// allocated with exactly that size), stays terminated there, holds a prefix of the full
// expansion, and that measuring gives the same length as expanding.
#include <stdlib.h>
#include <string.h>

#include "folders/folder_variables.h"
#include "core/install_state.h"

using namespace lading;

namespace {
char gInstallFolder[260] = "C:\\Program Files\\Fuzz #1\\";
char gSourcePath[260] = "D:\\setup\\setup.exe";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 70000) return 0;
  gState.installFolder = gInstallFolder;
  gState.sourcePath = gSourcePath;
  u32 capacity = data[0] | (data[1] << 8);
  char* text = static_cast<char*>(malloc(size - 1));
  memcpy(text, data + 2, size - 2);
  text[size - 2] = 0;

  u32 measured = ExpandVariables(nullptr, text, 65500);
  char* full = static_cast<char*>(malloc(measured + 1));
  if (ExpandVariables(full, text, measured + 1) != measured) abort();
  if (strlen(full) != measured) abort();  // values hold no NUL, so the text is whole

  char* cut = capacity ? static_cast<char*>(malloc(capacity)) : nullptr;
  char dummy = 'x';
  if (ExpandVariables(capacity ? cut : &dummy, text, capacity) != measured) abort();
  if (capacity == 0) {
    if (dummy != 'x') abort();  // capacity 0 writes nothing
  } else {
    size_t kept = strnlen(cut, capacity);
    if (kept >= capacity) abort();  // terminated inside the capacity
    size_t expectedKept = measured < capacity - 1 ? measured : capacity - 1;
    if (kept != expectedKept || memcmp(cut, full, kept) != 0) abort();
  }

  // Expanding a text into its own buffer gives the same result.
  u32 room = (measured > size ? measured : static_cast<u32>(size)) + 1;
  char* own = static_cast<char*>(malloc(room));
  memcpy(own, text, size - 1);
  if (ExpandVariables(own, own, room) != measured || strcmp(own, full) != 0) abort();

  free(own);
  free(cut);
  free(full);
  free(text);
  return 0;
}
