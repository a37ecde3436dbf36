// The steps of DefaultFolder that decide on text alone, apart from the look-ups that feed
// them, so that they are tested without a registry.
#pragma once

#include "platform/types.h"

namespace lading {

// Keeps only the text between a leading double quote and the next one, when there is one.
void StripQuotes(char* text);

// On entry `text` holds the folder (or program file) an earlier installation recorded. On
// exit it holds the folder to use and true is returned, or false when it names no existing
// folder. `isFolder` says whether a path is an existing folder.
bool TakeRecordedFolder(char* text, bool parentMode, bool (*isFolder)(const char* path));

// Replaces every component of `path` (260 bytes) by the name the file system stores for it;
// leaves the path unchanged when any component is not found or the result would not fit.
void UseStoredNames(char* path);

}  // namespace lading
