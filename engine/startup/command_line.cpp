#include "startup/command_line.h"

#include "platform/text.h"

namespace lading {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

}  // namespace

const char* ReadQuotedArgument(const char* text, char* buffer, u32 capacity) {
  const char* p = SkipBlanks(text);
  u32 stored = 0;
  auto keep = [&](char c) {
    if (stored + 1 < capacity) buffer[stored++] = c;
  };
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') keep(*p++);
    if (*p == '"') ++p;
  } else {
    while (*p && !IsBlank(*p)) keep(*p++);
  }
  if (capacity) buffer[stored] = 0;
  return p;
}

void ParseCommandLine(InstallState* state, const char* text) {
  const char* p = SkipBlanks(text);
  while (*p == '-' || *p == '/') {
    char letter = LowerAscii(p[1]);
    if (!p[1]) break;
    p += 2;
    switch (letter) {
      case 'a':
        state->skipIfInstalled = true;
        break;
      case 'b': {
        i32 n = 0;
        for (int digits = 0; digits < 2 && IsDigit(*p); ++digits) n = n * 10 + (*p++ - '0');
        state->resumeLanguage = n;
        break;
      }
      case 'd':
        if (LowerAscii(p[0]) == 'e' && LowerAscii(p[1]) == 'l') {
          state->deleteSelf = true;
          p += 2;
        }
        break;
      case 'f':
        state->forceRegister = true;
        break;
      case 'n':
        state->launchApplication = false;
        break;
      case 'r':
        // Only a bare /R counts; /Rx and the like are something else and are ignored.
        if (*p == 0 || IsBlank(*p)) state->ignoreDataErrors = true;
        break;
      case 's':
        // Without its buffer (another instance was found) the path is still passed over, so
        // that the switches after it are read.
        p = ReadQuotedArgument(p, state->sourcePath, state->sourcePath ? kPathCapacity : 0);
        break;
      case 'q':
        state->unattendedMode = kQuiet;
        break;
      case 'p':
        if (state->unattendedMode != kQuiet) state->unattendedMode = kPassive;
        break;
      case 'e':
        state->installerExitCodes = true;
        break;
      case 'i':
        p = ReadQuotedArgument(p, state->folderOverride, kPathCapacity);
        break;
      case 'l':
        p = ReadQuotedArgument(p, state->logPath, kPathCapacity);
        break;
      default:  // /V and unknown letters: accepted without effect
        break;
    }
    // The rest of the token is passed over up to a blank, the end, or the next switch.
    while (*p && !IsBlank(*p) && *p != '-' && *p != '/') ++p;
    p = SkipBlanks(p);
  }
}

}  // namespace lading
