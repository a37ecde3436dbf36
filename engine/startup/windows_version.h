#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

constexpr u32 kPlatformWin9x = 1, kPlatformNT = 2;

struct WindowsVersion {
  u32 osClass;  // the one PlatformBits flag of the running version (PlatformWin95, ...)
  bool ntFamily;
  bool isNT4;
};

WindowsVersion ClassifyWindows(u32 platformId, u32 major, u32 minor);

}  // namespace lading

namespace lading {

// The running system's version (Windows only); Windows 95's value when it cannot be read.
WindowsVersion DetectWindowsVersion();

}  // namespace lading
