#include "startup/relaunch_copy.h"

#include "core/install_state.h"
#include "core/paths.h"
#include "folders/system_folders.h"
#include "install/integration/run_once.h"
#include "package/package.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr u32 kLastCopyNumber = 998;
constexpr u32 kCopyBlock = 32768;
// The copy's path, the setup file's, a log's and a folder's, each quoted, and the switches.
constexpr u32 kCommandCapacity = 4 * kPathCapacity + 64;
// Windows takes the command line of a RunOnce value only up to 260 characters; a longer one
// is not registered at all rather than left to start something else.
static_assert(kRunOnceCommandCapacity <= kCommandCapacity, "one buffer holds both lines");

// The copy's path in quotes: the temporary folder of a profile may hold blanks, and an
// unquoted path would make Windows try "C:\Documents.exe" first.
bool StartWithQuotedPath(char* line, u32 capacity, const char* copyPath) {
  CopyText(line, "\"", capacity);
  return AppendText(line, copyPath, capacity) && AppendText(line, "\"", capacity);
}

// ` /X "text"`: the argument goes in quotes as a token of its own, so that blanks, "-" and "/"
// in a folder or file name are read as part of it, never as further switches.
bool AppendQuotedSwitch(char* line, u32 capacity, const char* name, const char* text) {
  return AppendText(line, name, capacity) && AppendText(line, " \"", capacity) &&
         AppendText(line, text, capacity) && AppendText(line, "\"", capacity);
}

// Creates the first free "_instN.exe" in `folder`. CreateNewFile refuses a name that exists,
// so a copy that another setup is running from is never overwritten.
FileHandle CreateNumberedFile(const char* folder, char* copyPath) {
  for (u32 number = 1; number <= kLastCopyNumber; ++number) {
    char digits[8];
    FormatDecimal(digits, static_cast<i32>(number), sizeof digits);
    CopyText(copyPath, folder, kPathCapacity);
    if (!AppendText(copyPath, "_inst", kPathCapacity) ||
        !AppendText(copyPath, digits, kPathCapacity) ||
        !AppendText(copyPath, ".exe", kPathCapacity))
      return InvalidFile();
    FileHandle copy = CreateNewFile(copyPath);
    if (IsValidFile(copy)) return copy;
    u32 error = LastFileError();
    if (error != file_error::kFileExists && error != file_error::kAlreadyExists) break;
  }
  return InvalidFile();
}

// Copies the first `length` bytes of `source` into `copy`; 0 takes the package's prefix.
bool CopyLeadingPart(FileHandle source, FileHandle copy, u32 length) {
  if (length == 0) length = PackagePrefixLength(source);
  if (length == 0 || !SeekFile(source, 0)) return false;
  u8* block = static_cast<u8*>(Allocate(kCopyBlock));
  bool copied = block != nullptr;
  while (copied && length > 0) {
    u32 count = length < kCopyBlock ? length : kCopyBlock;
    copied = ReadExact(source, block, count) && WriteAll(copy, block, count) == WriteResult::Written;
    length -= count;
  }
  Release(block);
  return copied;
}

}  // namespace

// On entry `folder` ends with its separator. On exit, when true, `copyPath` names a new file
// holding the leading part of `source`, closed; when false nothing new is left in `folder`.
bool MakeTemporaryCopy(const char* folder, const char* source, u32 length, char* copyPath) {
  FileHandle copy = CreateNumberedFile(folder, copyPath);
  if (!IsValidFile(copy)) return false;
  FileHandle from = OpenExistingFile(source, OpenMode::ReadShared);
  bool made = IsValidFile(from) && CopyLeadingPart(from, copy, length);
  CloseFile(&from);
  // A copy whose data may not have reached the disk would start as a damaged program.
  made = CloseFile(&copy) && made;
  if (!made) RemoveFile(copyPath);
  return made;
}

// The folder and the log come last: an engine reading the line stops at the first token that
// is not a switch, and a separate quoted argument is such a token for one that does not know
// /I or /L. /A is left out: this run has already found the product missing.
bool RelaunchCommandLine(char* line, u32 capacity, const char* copyPath, const char* source,
                         const InstallState* run) {
  return StartWithQuotedPath(line, capacity, copyPath) && AppendText(line, " /S\"", capacity) &&
         AppendText(line, source, capacity) && AppendText(line, "\" /DEL", capacity) &&
         (run->unattendedMode != kQuiet || AppendText(line, " /Q", capacity)) &&
         (run->unattendedMode != kPassive || AppendText(line, " /P", capacity)) &&
         (!run->installerExitCodes || AppendText(line, " /E", capacity)) &&
         (!run->forceRegister || AppendText(line, " /F", capacity)) &&
         (run->launchApplication || AppendText(line, " /N", capacity)) &&
         (!run->ignoreDataErrors || AppendText(line, " /R", capacity)) &&
         (!run->logPath[0] || AppendQuotedSwitch(line, capacity, " /L", run->logPath)) &&
         (!run->folderOverride[0] || AppendQuotedSwitch(line, capacity, " /I", run->folderOverride));
}

bool ContinuationCommandLine(char* line, u32 capacity, const char* copyPath, i32 language,
                             bool launchApplication, const char* folder) {
  char digits[12];
  FormatDecimal(digits, language + 1, sizeof digits);
  return StartWithQuotedPath(line, capacity, copyPath) && AppendText(line, " /B", capacity) &&
         AppendText(line, digits, capacity) && AppendText(line, " /DEL", capacity) &&
         (launchApplication || AppendText(line, " /N", capacity)) &&
         (!folder || !folder[0] || AppendQuotedSwitch(line, capacity, " /I", folder));
}

bool ContinuationRunOnceLine(char* line, const char* copyPath, i32 language,
                             bool launchApplication, const char* folder) {
  return ContinuationCommandLine(line, kRunOnceCommandCapacity, copyPath, language,
                                 launchApplication, folder) ||
         ContinuationCommandLine(line, kRunOnceCommandCapacity, copyPath, language,
                                 launchApplication, nullptr);
}

// On entry sourcePath names the setup file; for AfterRestart the package is loaded, a
// language selected and installFolder holds the folder this run installed into: the copy
// loads the package afresh, which would give it the package's default folder, so the folder
// goes with it as /I. On exit, when true, the copy runs or waits under RunOnce; when false no
// copy is left in the temporary folder.
bool RelaunchCopy(RelaunchForm form) {
  bool afterRestart = form == RelaunchForm::AfterRestart;
  u32 length = afterRestart ? gState.payloadDataStart : 0;
  char folder[kPathCapacity];
  if (!gState.sourcePath || (afterRestart && length == 0) || !LookupTempFolder(folder))
    return false;
  AddBackslash(folder);
  char copy[kPathCapacity];
  if (!MakeTemporaryCopy(folder, gState.sourcePath, length, copy)) return false;
  char line[kCommandCapacity];
  bool started =
      afterRestart
          ? ContinuationRunOnceLine(line, copy, gState.currentLanguage, gState.launchApplication,
                                    gState.installFolder) &&
                AddRunOnceCommand(line) == RunOnceResult::Stored
          : RelaunchCommandLine(line, sizeof line, copy, gState.sourcePath, &gState) &&
                RunCommandLine(line);
  if (!started) RemoveFile(copy);
  return started;
}

}  // namespace lading
