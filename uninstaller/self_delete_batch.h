// The text of the temporary batch file through which the uninstaller deletes itself: a
// running program's file cannot be deleted, so a command interpreter started just before the
// program ends keeps trying until the file is gone, removes the folders that held it when they
// are empty, and finally deletes the batch file itself.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kSelfDeleteTries = 30;  // about one second apart: "ping -n 2" waits a second

struct SelfDeleteBatch {
  const char* program;         // the uninstaller's file
  const char* batch;           // the batch file's own path
  const char* const* folders;  // removed with "rmdir" (only when empty), in this order
  u32 folderCount;
  // Quoted paths for cmd.exe; COMMAND.COM of Windows 95 does not take quotes everywhere, so
  // it gets short (8.3) paths, which hold no blanks, without quotes.
  bool quotePaths;
  // Full path of ping.exe, the batch's one-second wait. A bare "ping" is looked for in the
  // current folder first, where anyone may have put a ping.bat or ping.com.
  const char* ping;
};

// Writes the batch text into `out`; returns its length, or 0 when it does not fit.
u32 ComposeSelfDeleteBatch(const SelfDeleteBatch& batch, char* out, u32 capacity);

}  // namespace lading
