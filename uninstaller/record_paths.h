// Paths named by the uninstall data: a record's folder resolved against the uninstaller's own
// folder, and the folder arithmetic the removal needs. Portable, bounded by a capacity.
#pragma once

#include "platform/types.h"
#include "uninstall_data.h"

namespace lading {

// `ownFolder` is the uninstaller's folder with its final "\". Writes the record's folder
// without a final "\" (a drive root keeps it). False when the result would not fit.
bool ResolveRecordFolder(const char* ownFolder, const CountedText& folder, char* out, u32 capacity);

// `folder` + "\" + `name`; the folder alone when the name is empty. False when it does not fit.
bool JoinRecordPath(const char* folder, const CountedText& name, char* path, u32 capacity);

// Copies a counted string and terminates it; false when it does not fit.
bool CopyCounted(char* out, const CountedText& text, u32 capacity);

// Cuts `path` at its last "\" so that it names its parent folder. False, with `path`
// unchanged, when the parent would be a drive or share root or there is no "\" at all:
// those are never removed.
bool CutToParentFolder(char* path);

// True when `path` is `folder` itself or lies below it (ASCII letters compared without case;
// both without final "\", except a drive root).
bool IsSameOrBelow(const char* path, const char* folder);

}  // namespace lading
