#include "folders/folder_tokens.h"

#include "platform/text.h"
#include "core/paths.h"
#include "formats/folder_variable_names.h"

namespace lading {
namespace {

static_assert(sizeof kFolderVariableNames / sizeof kFolderVariableNames[0] ==
                  static_cast<u32>(FolderToken::Date),
              "one name for each token, in the tokens' order");

constexpr u32 kValueCapacity = 260;

// A path with no "\" to cut at cannot be turned into a parent or sibling; the root of drive C
// stands in for it.
void UseDriveRoot(char* path) { CopyText(path, "c:\\", kValueCapacity); }

// Replaces `path` from its last "\" on by `tail` (which starts with "\"); false when it has
// no "\".
bool ReplaceFromLastBackslash(char* path, const char* tail) {
  if (!CutAtLastBackslash(path)) return false;
  AppendText(path, tail, kValueCapacity);
  return true;
}

// The folder Windows 95, 98 and Me use for per-user data: the Windows folder's
// "Application Data".
bool WindowsApplicationData(const FolderAnswers& answers, char* value) {
  if (!answers.windows) return false;
  CopyText(value, answers.windows, kValueCapacity);
  // A Windows folder in a drive root already ends with "\".
  u32 n = TextLength(value);
  if (n == 0 || value[n - 1] != '\\') AppendText(value, "\\", kValueCapacity);
  AppendText(value, "Application Data", kValueCapacity);
  return true;
}

bool CopyAnswer(const char* answer, char* value) {
  if (!answer) return false;
  CopyText(value, answer, kValueCapacity);
  return true;
}

// #LocalAppData# and #AllUsersAppData# without their own folder: derived from the user's
// AppData folder on the NT family, that folder itself on 9x.
bool FromAppData(const FolderAnswers& answers, char* value, bool cutFirst, const char* tail) {
  if (!answers.appData) {
    return !answers.ntFamily && WindowsApplicationData(answers, value);
  }
  CopyText(value, answers.appData, kValueCapacity);
  if (!answers.ntFamily) return true;
  if ((cutFirst && !CutAtLastBackslash(value)) || !ReplaceFromLastBackslash(value, tail))
    UseDriveRoot(value);
  return true;
}

}  // namespace

FolderToken IdentifyFolderToken(const char* text) {
  // The names are listed in the order of the tokens, so a name's place gives its token.
  u32 count = sizeof kFolderVariableNames / sizeof kFolderVariableNames[0];
  for (u32 i = 0; i < count; ++i)
    if (EqualNoCase(text, kFolderVariableNames[i])) return static_cast<FolderToken>(i + 1);
  return FolderToken::Unknown;
}

bool UsesAppDataFallbacks(FolderToken token) {
  return token == FolderToken::AppData || token == FolderToken::LocalAppData ||
         token == FolderToken::AllUsersAppData || token == FolderToken::UserDir ||
         token == FolderToken::AllUsersDir;
}

bool ChooseFolderValue(FolderToken token, const FolderAnswers& answers, char* value) {
  // Built in a local buffer so that `value` is left untouched when there is no value.
  char chosen[kValueCapacity];
  bool found = false;
  switch (token) {
    case FolderToken::Windows:
    case FolderToken::System:
    case FolderToken::TempDir:
    case FolderToken::ProgramFiles:
    case FolderToken::MyDocuments:
      found = CopyAnswer(answers.own, chosen);
      break;
    case FolderToken::CommonFiles:
      // Windows 95 without the "CommonFilesDir" value keeps its shared files under Program
      // Files. An unreadable key gives neither value, so no value at all.
      found = CopyAnswer(answers.own, chosen);
      if (!found && answers.programFiles) {
        CopyText(chosen, answers.programFiles, kValueCapacity);
        AppendText(chosen, "\\Common Files", kValueCapacity);
        found = true;
      }
      break;
    case FolderToken::AppData:
      found = CopyAnswer(answers.own, chosen) ||
              (!answers.ntFamily && WindowsApplicationData(answers, chosen));
      break;
    case FolderToken::LocalAppData:
      found = CopyAnswer(answers.own, chosen) ||
              FromAppData(answers, chosen, false, "\\Local Settings\\Application Data");
      break;
    case FolderToken::AllUsersAppData:
      found = CopyAnswer(answers.own, chosen) ||
              FromAppData(answers, chosen, true, "\\All Users\\Application Data");
      break;
    case FolderToken::UserDir:
      if (CopyAnswer(answers.own, chosen)) {
        found = true;
      } else if (!answers.ntFamily) {
        found = CopyAnswer(answers.windows, chosen);
      } else if (CopyAnswer(answers.appData, chosen)) {
        if (!CutAtLastBackslash(chosen)) UseDriveRoot(chosen);
        found = true;
      }
      break;
    case FolderToken::AllUsersDir:
      // Its own lookup is the common AppData folder; the all-users folder is its parent.
      if (CopyAnswer(answers.own, chosen)) {
        if (!CutAtLastBackslash(chosen)) UseDriveRoot(chosen);
        found = true;
      } else if (!answers.ntFamily) {
        found = CopyAnswer(answers.windows, chosen);
      } else if (CopyAnswer(answers.appData, chosen)) {
        if (!CutAtLastBackslash(chosen) || !ReplaceFromLastBackslash(chosen, "\\All Users"))
          UseDriveRoot(chosen);
        found = true;
      }
      break;
    default:
      break;
  }
  if (found) CopyText(value, chosen, kValueCapacity);
  return found;
}

u32 DateNumber(u32 year, u32 month, u32 day) { return year * 10000 + month * 100 + day; }

}  // namespace lading
