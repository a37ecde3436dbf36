#pragma once

#include "platform/types.h"

namespace lading {

// The PlatformBits value of a Windows version as GetVersionExA reports it.
constexpr u32 kOsWin95 = 0x2000, kOsWin98 = 0x4000, kOsWinMe = 0x8000, kOsNT4 = 0x10000,
              kOsWin2000 = 0x20000, kOsWinXP = 0x40000;
constexpr u32 kPlatformWin9x = 1, kPlatformNT = 2;

struct WindowsVersion {
  u32 osClass;
  bool ntFamily;
  bool isNT4;
};

WindowsVersion ClassifyWindows(u32 platformId, u32 major, u32 minor);

}  // namespace lading

namespace lading {

// The running system's version (Windows only); Windows 95's value when it cannot be read.
WindowsVersion DetectWindowsVersion();

}  // namespace lading
