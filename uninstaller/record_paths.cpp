#include "record_paths.h"

#include "platform/text.h"
#include "formats/recorded_path_rules.h"

namespace lading {

bool CopyCounted(char* out, const CountedText& text, u32 capacity) {
  if (text.length >= capacity) return false;
  for (u32 i = 0; i < text.length; ++i) out[i] = text.text[i];
  out[text.length] = 0;
  return true;
}

bool ResolveRecordFolder(const char* ownFolder, const CountedText& folder, char* out, u32 capacity) {
  // The reader refuses such records already; resolving refuses them again so that no caller
  // can turn ".\..\.." into a folder outside the uninstaller's own.
  if (!IsSafeRecordedFolder(folder.text, folder.length)) return false;
  bool relative = folder.length >= 1 && folder.text[0] == '.' &&
                  (folder.length == 1 || folder.text[1] == '\\');
  if (!relative) {
    // "X:" alone would be the drive's current folder to GetFullPathNameA; the record means its
    // root.
    if (!CopyCounted(out, folder, capacity)) return false;
    return folder.length != 2 || AppendText(out, "\\", capacity);
  }
  u32 length = CopyText(out, ownFolder, capacity);
  if (ownFolder[length] != 0) return false;
  if (folder.length == 1) {
    // "." is the own folder itself: drop its final "\" unless it is a drive root ("C:\").
    if (length > 3 && out[length - 1] == '\\') out[length - 1] = 0;
    return true;
  }
  // ".\sub" continues the own folder, which already ends with "\".
  CountedText rest = {folder.text + 2, folder.length - 2};
  if (length == 0 || out[length - 1] != '\\') {
    if (length + 1 >= capacity) return false;
    out[length++] = '\\';
  }
  return CopyCounted(out + length, rest, capacity - length);
}

bool JoinRecordPath(const char* folder, const CountedText& name, char* path, u32 capacity) {
  u32 length = CopyText(path, folder, capacity);
  if (folder[length] != 0) return false;
  if (name.length == 0) return true;
  if (length == 0 || path[length - 1] != '\\') {
    if (length + 1 >= capacity) return false;
    path[length++] = '\\';
  }
  return CopyCounted(path + length, name, capacity - length);
}

namespace {

// Length of the part of `path` that can never be removed: "X:\" or "\\server\share\".
u32 RootLength(const char* path) {
  if (path[0] && path[1] == ':') return 3;
  if (path[0] == '\\' && path[1] == '\\') {
    u32 slashes = 0;
    for (u32 i = 2; path[i]; ++i)
      if (path[i] == '\\' && ++slashes == 2) return i + 1;
    return TextLength(path) + 1;
  }
  return 1;
}

}  // namespace

bool CutToParentFolder(char* path) {
  const char* last = FindLast(path, '\\');
  if (!last) return false;
  u32 at = static_cast<u32>(last - path);
  if (at < RootLength(path)) return false;
  path[at] = 0;
  return true;
}

bool IsSameOrBelow(const char* path, const char* folder) {
  u32 length = TextLength(folder);
  if (length == 0 || !StartsWithNoCase(path, folder)) return false;
  return path[length] == 0 || path[length] == '\\' || folder[length - 1] == '\\';
}

}  // namespace lading
