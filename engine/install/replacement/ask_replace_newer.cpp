#include "install/replacement/ask_replace_newer.h"

#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "platform/memory.h"
#include "core/install_state.h"
#include "messages/messages.h"
#include "messages/text_table.h"

namespace lading {
namespace {

constexpr u32 kQuestionCapacity = 2048;

// Asks `question` about the destination; true only for Yes.
bool UserSaysReplace(char* buffer, const char* question) {
  FormatWithText(buffer, kQuestionCapacity, question, gState.workPath);
  return ShowMessage(buffer, kKeepByDefaultStyle) == kAnswerYes;
}

}  // namespace

bool IsNewerVersion(u32 existingMS, u32 existingLS, u32 entryMS, u32 entryLS) {
  return existingMS > entryMS || (existingMS == entryMS && existingLS > entryLS);
}

bool IsOtherLanguage(u32 entryLanguage, u16 existingLanguage) {
  return entryLanguage != static_cast<u32>(existingLanguage);
}

bool DecideReplaceInstalled(const u8* entry, const InstalledVersion& installed) {
  EntryVersion version;
  if (!FileEntryVersion(entry, &version)) return true;
  u32 flags = FileEntryFlags(entry);
  char* buffer = static_cast<char*>(Allocate(kQuestionCapacity));
  if (!buffer) return true;
  bool replace = true;
  if ((flags & CheckVersion) && installed.hasFixedInfo &&
      IsNewerVersion(installed.fileVersionMS, installed.fileVersionLS, version.fileVersionMS,
                     version.fileVersionLS)) {
    const char* question = GetText(kMessageSection, kNewerVersionQuestion);
    replace = question[0] && UserSaysReplace(buffer, question);
  }
  // An empty language question is not asked either, and keeps the file as the empty
  // newer-version question does: a package that cannot ask must not overwrite.
  if (replace && (flags & CheckLanguage) && installed.hasTranslation &&
      IsOtherLanguage(version.language, installed.language)) {
    const char* question = GetText(kMessageSection, kOtherLanguageQuestion);
    replace = question[0] && UserSaysReplace(buffer, question);
  }
  Release(buffer);
  return replace;
}

}  // namespace lading
