// Shared files: every installation that uses a file in a shared place adds one to its count
// under HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\SharedDLLs" (value named
// by the file's full path). Removing an installation takes its one away; the file goes only
// with the last user.
#pragma once

#include "platform/types.h"

namespace lading {

enum class SharedCountAction : u8 {
  Invalid = 0,
  Decrement = 1,   // others still use the file: store count - 1, keep the file
  RemoveFile = 2,  // this was the last user: delete the value and the file
  KeepFile = 3,    // no readable count: nobody can tell who else uses it, so it stays
};

// `valueSize` is what the registry reported for the value (a count is 4 bytes, normally a
// REG_DWORD; the type is kept when the count is written back).
SharedCountAction DecideSharedCount(bool valueRead, u32 valueSize, u32 count);

}  // namespace lading
