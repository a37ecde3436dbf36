#include "formats/recorded_path_rules.h"

namespace lading {
namespace {

// The registry root index of HKEY_USERS in the uninstall data.
constexpr u32 kUsersRootIndex = 3;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes Windows refuses in a file or folder name. Control characters (1..31) would also let
// a record look like one path in a message and name another. "?" and "*" are wildcards, and
// "\\?\" would switch off the normalisation that the other rules rely on.
bool IsForbiddenInName(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20) return true;
  switch (c) {
    case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

// One component between "\"s. Windows drops trailing dots and blanks from a component, so
// "..", ". ." and "... " all climb to the parent folder, and "." stays where it is.
bool IsSafeComponent(const char* text, u32 length) {
  if (length == 0) return false;
  bool onlyDotsAndBlanks = true;
  for (u32 i = 0; i < length; ++i) {
    if (IsForbiddenInName(text[i])) return false;
    if (text[i] != '.' && text[i] != ' ') onlyDotsAndBlanks = false;
  }
  return !onlyDotsAndBlanks;
}

// Every "\"-separated component of text[0, length) is safe. Empty ones ("a\\b", a final "\")
// are passed over: Windows reads a doubled separator as one, so they lead nowhere else.
bool AreSafeComponents(const char* text, u32 length) {
  u32 start = 0;
  for (u32 i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\\') continue;
    if (i > start && !IsSafeComponent(text + start, i - start)) return false;
    start = i + 1;
  }
  return true;
}

bool EndsWithNoCase(const char* text, u32 length, const char* suffix, u32 suffixLength) {
  if (length < suffixLength) return false;
  for (u32 i = 0; i < suffixLength; ++i)
    if (Lower(text[length - suffixLength + i]) != suffix[i]) return false;
  return true;
}

bool EqualsNoCase(const char* text, u32 length, const char* word) {
  u32 i = 0;
  for (; i < length && word[i]; ++i)
    if (Lower(text[i]) != Lower(word[i])) return false;
  return i == length && word[i] == 0;
}

// Keys that hold Windows' own settings or every program's, compared with the whole key below
// the root (or below the user's hive).
const char* const kWindowsKeys[] = {
    "Software\\Microsoft", "Software\\Classes", "Software\\Policies", "Software\\Wow6432Node",
    "Software\\Microsoft\\Windows", "Software\\Microsoft\\Windows NT",
    "Software\\Microsoft\\Windows\\CurrentVersion",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};

}  // namespace

bool IsSafeRecordedFolder(const char* text, u32 length) {
  if (length == 0) return false;
  if (text[0] == '.') {
    if (length == 1) return true;
    return length > 2 && text[1] == '\\' && AreSafeComponents(text + 2, length - 2);
  }
  if (length >= 2 && IsLetter(text[0]) && text[1] == ':') {
    // "X:" is the drive root (a file there is recorded with that folder); "X:name" would
    // mean a folder relative to the drive's current folder.
    if (length == 2) return true;
    return length > 3 && text[2] == '\\' && AreSafeComponents(text + 3, length - 3);
  }
  // "\\server\share..." needs at least a server and a share.
  if (length < 5 || text[0] != '\\' || text[1] != '\\' || text[2] == '\\') return false;
  u32 separators = 0;
  for (u32 i = 2; i < length; ++i)
    if (text[i] == '\\') ++separators;
  return separators >= 1 && AreSafeComponents(text + 2, length - 2);
}

bool IsSafeRecordedName(const char* text, u32 length, bool mayBeEmpty) {
  if (length == 0) return mayBeEmpty;
  for (u32 i = 0; i < length; ++i)
    if (text[i] == '\\') return false;
  return IsSafeComponent(text, length);
}

bool IsShortcutFileName(const char* text, u32 length) {
  return IsSafeRecordedName(text, length, false) &&
         (EndsWithNoCase(text, length, ".lnk", 4) || EndsWithNoCase(text, length, ".pif", 4) ||
          EndsWithNoCase(text, length, ".url", 4));
}

bool IsRemovableRegistryKey(u32 root, const char* text, u32 length) {
  u32 components = 0;
  u32 start = 0;
  u32 belowHive = 0;  // where the key starts below HKEY_USERS' user hive
  for (u32 i = 0; i <= length; ++i) {
    if (i < length) {
      if (static_cast<unsigned char>(text[i]) < 0x20) return false;
      if (text[i] != '\\') continue;
    }
    if (i == start) return false;  // empty component: leading, final or double "\"
    if (++components == 1) belowHive = i + 1;
    start = i + 1;
  }
  if (root == kUsersRootIndex) {
    // The first component is a user's whole hive; the rules apply to what lies below it.
    if (components < 3) return false;
    text += belowHive;
    length -= belowHive;
    --components;
  }
  if (components < 2) return false;
  // "System\X": Windows' own configuration (HKEY_LOCAL_MACHINE\System\CurrentControlSet).
  if (components == 2 && length >= 7 && EqualsNoCase(text, 7, "System\\")) return false;
  for (const char* key : kWindowsKeys)
    if (EqualsNoCase(text, length, key)) return false;
  return true;
}

}  // namespace lading
