#include "install/integration/font_registration.h"

#include "platform/components.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

// TrueType files of whole scripts run to a few tens of megabytes.
constexpr u32 kMaxFontFileSize = 64u * 1024 * 1024;
constexpr char kFontsKeyNt[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr char kFontsKey9x[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";

RegistryKey OpenFontsKey(bool ntFamily) {
  return OpenRegistryKeyFor(RegistryRoot::LocalMachine, ntFamily ? kFontsKeyNt : kFontsKey9x,
                            RegistryAccess::QueryAndSetValues);
}

const char* FileNameOf(const char* path) {
  const char* slash = FindLast(path, '\\');
  return slash ? slash + 1 : path;
}

}  // namespace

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
  if (name[0] && !AppendText(name, kTrueTypeSuffix, kFontValueCapacity)) name[0] = 0;
}

// A font whose name cannot be read is still added for this session; Windows then knows it
// until it restarts.
void RegisterFont(const char* path, bool ntFamily) {
  char name[kFontValueCapacity];
  ReadFontValueName(path, name);
  AddFontFile(path);
  RegistryKey key = name[0] ? OpenFontsKey(ntFamily) : nullptr;
  if (key) {
    // The Fonts values are stored without their terminating zero.
    const char* file = FileNameOf(path);
    WriteRegistryValue(key, name, kRegistryText, file, TextLength(file));
    CloseRegistryKey(&key);
  }
  AnnounceFontChange();
}

void ForgetFont(const char* path, bool ntFamily) {
  char name[kFontValueCapacity];
  ReadFontValueName(path, name);
  RemoveFontFile(path);
  RegistryKey key = name[0] ? OpenFontsKey(ntFamily) : nullptr;
  if (!key) return;
  char data[kPathCapacity + 1];
  u32 size = kPathCapacity;
  u32 type = 0;
  if (ReadRegistryValue(key, name, &type, data, &size) && type == kRegistryText) {
    data[size] = 0;
    // A value that stays names a file that is gone; Windows skips such a font at start-up.
    if (EqualNoCase(data, path) || EqualNoCase(data, FileNameOf(path)))
      DeleteRegistryValue(key, name);
  }
  CloseRegistryKey(&key);
}

}  // namespace lading
