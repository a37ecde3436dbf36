/*
 * Turns the whole command line into switch bits: the program name, quoted or not, is skipped, then
 * each blank-separated word sets a bit by its letter.
 */
#include "command_line.h"

#include "platform/text.h"

namespace lading {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

u32 ParseSwitches(const char* commandLine) {
  const char* p = commandLine;
  // The program name, which may contain blanks when it is quoted.
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p) ++p;
  }
  while (*p && !IsBlank(*p)) ++p;

  u32 switches = 0;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p) return switches;
    const char* word = p;
    while (*p && !IsBlank(*p)) ++p;
    // A word such as "/qx" or "/quiet" is longer than two characters and sets nothing.
    if (p - word == 2 && word[0] == '/') {
      char letter = LowerAscii(word[1]);
      if (letter == 'q') switches |= SwitchQuiet;
      if (letter == 'x') switches |= SwitchFromSetup;
    }
  }
}

}  // namespace lading
