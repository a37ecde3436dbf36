// Which folders and names a file record of the uninstall log may hold. The setup checks every
// destination it would record with these rules before it installs anything there, and the
// uninstaller reads a log as damaged when a record breaks them: one rule on both sides, so a
// setup never writes a log that its own uninstaller refuses.
//
//   folder  "." (the uninstaller's folder), "." "\" and a subfolder below it, or an absolute
//           folder: a drive ("X:...") or a share ("\\server..."); at most 259 bytes, no NUL.
//           A folder like "\Apps" or "#Token#\Notes" names nothing fixed: it depends on the
//           current drive or folder of whoever reads it.
//   name    at most 259 bytes, no NUL, no "\" and no "/" (Windows takes both as separators,
//           so such a name would be a path); empty only for a folder record.
#pragma once

#include "platform/types.h"

namespace lading {

inline bool RecordedTextFits(const char* text, u32 length) {
  if (length >= kPathCapacity) return false;
  for (u32 i = 0; i < length; ++i)
    if (text[i] == 0) return false;
  return true;
}

inline bool IsRecordedAbsoluteFolder(const char* text, u32 length) {
  if (length < 2 || !RecordedTextFits(text, length)) return false;
  bool drive = ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
               text[1] == ':';
  bool share = text[0] == '\\' && text[1] == '\\' && length > 2;
  return drive || share;
}

inline bool IsRecordedFolder(const char* text, u32 length) {
  if (length == 1 && text[0] == '.') return true;
  if (length > 2 && text[0] == '.' && text[1] == '\\') return RecordedTextFits(text, length);
  return IsRecordedAbsoluteFolder(text, length);
}

inline bool IsRecordedName(const char* text, u32 length) {
  if (!RecordedTextFits(text, length)) return false;
  for (u32 i = 0; i < length; ++i)
    if (text[i] == '\\' || text[i] == '/') return false;
  return true;
}

}  // namespace lading
