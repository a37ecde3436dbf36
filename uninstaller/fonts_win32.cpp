// Fonts: the installed font is taken out of the running system (RemoveFontResourceA) and its
// value under the Fonts key, named "<full name> (TrueType)", is deleted when it still names
// this file: another font file may have taken that name since.
#include <windows.h>

#include "font_name.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "uninstall_run.h"

namespace lading {
namespace {

// TrueType files of whole scripts run to a few tens of megabytes.
constexpr u32 kMaxFontFileSize = 64u * 1024 * 1024;
const char kFontsKeyNt[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kFontsKey9x[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
const char kTrueTypeSuffix[] = " (TrueType)";

void ReadFontValueName(const char* path, char* name) {
  name[0] = 0;
  FileHandle file = OpenExistingFile(path, OpenMode::ReadShared);
  u32 size = FileSize(file);
  u8* bytes = nullptr;
  if (IsValidFile(file) && size != 0xFFFFFFFFu && size <= kMaxFontFileSize) {
    bytes = static_cast<u8*>(Allocate(size ? size : 1));
    if (bytes && ReadExact(file, bytes, size))
      ReadTrueTypeFullName(bytes, size, name, kFontNameCapacity);
  }
  Release(bytes);
  CloseFile(&file);
  if (name[0] && !AppendText(name, kTrueTypeSuffix, kFontNameCapacity + sizeof kTrueTypeSuffix))
    name[0] = 0;
}

// True when the value's data is the file's name (with or without its folder).
bool NamesFile(const char* data, const char* path) {
  const char* slash = FindLast(path, '\\');
  return lstrcmpiA(data, path) == 0 || (slash && lstrcmpiA(data, slash + 1) == 0);
}

}  // namespace

void RemoveFontRegistration(UninstallRun* run, const char* path) {
  char valueName[kFontNameCapacity + sizeof kTrueTypeSuffix];
  ReadFontValueName(path, valueName);
  RemoveFontResourceA(path);
  run->fontsChanged = true;
  if (!valueName[0]) return;
  RegistryKey key = OpenRegistryKeyFor(RegistryRoot::LocalMachine,
                                       run->ntFamily ? kFontsKeyNt : kFontsKey9x,
                                       RegistryAccess::QueryAndSetValues);
  if (!key) return;
  // The setup stores the data without its terminating zero.
  char data[kPathCapacity + 1];
  u32 size = kPathCapacity;
  u32 type = 0;
  if (ReadRegistryValue(key, valueName, &type, data, &size) && type == kRegistryText) {
    data[size] = 0;
    // A value that stays names a file that is gone; Windows skips such a font at start-up.
    if (NamesFile(data, path)) DeleteRegistryValue(key, valueName);
  }
  CloseRegistryKey(&key);
}

}  // namespace lading
