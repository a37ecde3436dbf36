// Values of folder variables: asks the system what each token needs, then lets
// ChooseFolderValue decide between the answer and its fallbacks.
#include "folders/folder_tokens.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/paths.h"

namespace lading {
namespace {

const char* Answer(bool found, const char* buffer) { return found ? buffer : nullptr; }

// The token's own lookup, into `own`.
bool LookUpOwnFolder(FolderToken token, char* own) {
  switch (token) {
    case FolderToken::Windows: return LookupWindowsFolder(own);
    case FolderToken::System: return LookupSystemFolder(own);
    case FolderToken::TempDir: return LookupTempFolder(own);
    case FolderToken::CommonFiles: return ReadCurrentVersionPath("CommonFilesDir", own);
    case FolderToken::ProgramFiles: return ReadCurrentVersionPath("ProgramFilesDir", own);
    case FolderToken::MyDocuments: return GetShellFolder(own, kFolderPersonal);
    case FolderToken::AppData: return GetShellFolder(own, kFolderAppData);
    case FolderToken::LocalAppData: return GetShellFolder(own, kFolderLocalAppData);
    case FolderToken::AllUsersAppData: return GetShellFolder(own, kFolderCommonAppData);
    case FolderToken::UserDir: return GetShellFolder(own, kFolderProfile);
    case FolderToken::AllUsersDir: return GetShellFolder(own, kFolderCommonAppData);
    default: return false;
  }
}

// A system folder token: false when it has no value and stays as it is.
bool ResolveSystemFolder(FolderToken token, char* buffer) {
  char own[kPathCapacity], appData[kPathCapacity], windows[kPathCapacity];
  char programFiles[kPathCapacity];
  FolderAnswers answers = {};
  answers.ntFamily = gState.ntFamily;
  answers.own = Answer(LookUpOwnFolder(token, own), own);
  if (UsesAppDataFallbacks(token)) {
    answers.appData = Answer(GetShellFolder(appData, kFolderAppData), appData);
    answers.windows = Answer(LookupWindowsFolder(windows), windows);
  }
  if (token == FolderToken::CommonFiles)
    answers.programFiles =
        Answer(ReadCurrentVersionPath("ProgramFilesDir", programFiles), programFiles);
  return ChooseFolderValue(token, answers, buffer);
}

}  // namespace

// On entry `buffer` (260 bytes) holds one token, both '#' included. On exit it holds the
// token's value without a final "\" (a drive root keeps it), the empty text for a token that
// is not known, or the token itself when the system could not name its folder.
void ResolveVariable(char* buffer) {
  FolderToken token = IdentifyFolderToken(buffer);
  switch (token) {
    case FolderToken::Unknown:
      buffer[0] = 0;
      return;
    case FolderToken::InstallDir:
      CopyText(buffer, gState.installFolder ? gState.installFolder : "", kPathCapacity);
      break;
    case FolderToken::SourceDir: {
      CopyText(buffer, gState.sourcePath ? gState.sourcePath : "", kPathCapacity);
      CutAtLastBackslash(buffer);
      break;
    }
    case FolderToken::Date:
      FormatDecimal(buffer, static_cast<i32>(TodayAsNumber()), kPathCapacity);
      break;
    default:
      if (!ResolveSystemFolder(token, buffer)) return;
      break;
  }
  if (buffer[0]) RemoveBackslash(buffer);
}

}  // namespace lading
