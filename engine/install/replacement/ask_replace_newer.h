// Whether a file of the package may replace an existing file that is newer or in another
// language, asking the user when it is.
#pragma once

#include "platform/types.h"

namespace lading {

// Section-7 questions.
constexpr i32 kNewerVersionQuestion = 29;
constexpr i32 kOtherLanguageQuestion = 30;
// MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2: keeping the existing file is the default.
constexpr u32 kKeepByDefaultStyle = 0x124;

// What the version resource of the existing file says.
struct InstalledVersion {
  bool hasFixedInfo;    // the root block "\" could be read
  u32 fileVersionMS;
  u32 fileVersionLS;
  bool hasTranslation;  // "\VarFileInfo\Translation" could be read
  u16 language;         // language id of its first translation
};

// True when the existing version is newer than the entry's: a greater most significant half,
// or an equal one and a greater least significant half, compared as unsigned numbers.
bool IsNewerVersion(u32 existingMS, u32 existingLS, u32 entryMS, u32 entryLS);

// True when the entry's 32-bit language id is not the existing file's 16-bit one.
bool IsOtherLanguage(u32 entryLanguage, u16 existingLanguage);

// For the destination in gState.workPath, whose version resource says `installed`: true when
// the entry may replace it. Asks question 29 for a newer file (an empty question keeps the
// file) and then question 30 for another language; any answer but Yes keeps it.
bool DecideReplaceInstalled(const u8* entry, const InstalledVersion& installed);

// Reads the version resource of the destination in gState.workPath and decides as above. A
// file without a resource, or one that cannot be read, may be replaced without a question.
bool AskReplaceNewer(const u8* entry);

}  // namespace lading
