// The programs and documents that entries ask to run after installation: which entries run at
// which phase, and how each is started.
#include "install/integration/run_programs.h"

#include "core/install_state.h"
#include "core/paths.h"
#include "folders/folder_variables.h"
#include "folders/system_folders.h"
#include "install/extraction/destination_path.h"
#include "messages/messages.h"
#include "messages/text_table.h"
#include "package/file_entry.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr i32 kAskProgramText = 33;
constexpr i32 kAskDocumentText = 34;
constexpr u32 kCommandCapacity = 520;

// True unless the entry asks first and the user answers anything but Yes.
bool Confirmed(const u8* entry, bool document) {
  if (!(FileEntryFlags(entry) & AskBeforeRun)) return true;
  // What the package wanted a person to agree to is not started when nobody watches.
  if (gState.unattendedMode != kInteractive) return false;
  const char* question = GetText(kMessageSection, document ? kAskDocumentText : kAskProgramText);
  if (!question[0]) return true;
  char text[kMessageCapacity];
  FormatWithText(text, sizeof text, question, FileNamePart(FileEntryString(entry, NameString)));
  return ShowMessage(text, kQuestionStyle) == kAnswerYes;
}

// The Windows Installer's program by its full path in the system folder, never one found on
// the search path beside the setup.
bool MsiexecPath(char* path) {
  if (!LookupSystemFolder(path)) return false;
  AddBackslash(path);
  return AppendText(path, "msiexec.exe", kPathCapacity);
}

void OpenInstalledDocument(const char* path) {
  if (!FileExists(path)) return;
  const char* dot = FindLast(path, '.');
  char shortPath[kPathCapacity];
  if (!ShortPathName(path, shortPath, sizeof shortPath)) CopyText(shortPath, path, sizeof shortPath);
  OpenDocument(shortPath, dot ? dot : ".");
}

// Starts the program at `path` from the install folder; an ".msi" package through msiexec.
void StartInstalledProgram(const u8* entry, const char* path) {
  char folder[kPathCapacity];
  CopyText(folder, gState.installFolder ? gState.installFolder : "", sizeof folder);
  RemoveBackslash(folder);
  SetCurrentFolder(folder);
  char arguments[kCommandCapacity];
  // Arguments cut short would start the program with others than asked: it does not start.
  if (ExpandVariables(arguments, FileEntryString(entry, RunArgumentsString), sizeof arguments) >=
      sizeof arguments)
    return;
  bool wait = FileEntryFlags(entry) & RunAndWait;
  u32 length = TextLength(path);
  if (length >= 4 && EqualNoCase(path + length - 4, ".msi")) {
    char installer[kCommandCapacity];
    char msiexec[kPathCapacity];
    if (!InstallerPackageArguments(installer, sizeof installer, path, arguments) ||
        !MsiexecPath(msiexec))
      return;
    RunProgram(msiexec, installer, wait);
  } else {
    RunProgram(path, arguments, wait);
  }
}

}  // namespace

bool ShouldRunEntry(u32 flags, RunPhase phase, u32 kind, u32 mode, bool restartPending) {
  bool document = flags & RunAsDocument;
  if ((kind == kRunDocumentsOnlyKind && !document) || (kind == kRunProgramsOnlyKind && document))
    return false;
  if ((flags & RunPhaseBits) != phase) return false;
  bool afterRestart = flags & RunAfterRestart;
  bool continuation = mode == kRunContinuationMode;
  if (phase == RunAfterFilesInstalled || phase == RunOnFinishPage)
    return continuation ? afterRestart : !(restartPending && afterRestart);
  if (phase == RunOnRequest && document) return true;
  return continuation || !restartPending;
}

bool DocumentCommandLine(char* out, u32 capacity, const char* command, const char* path) {
  u32 length = TextLength(command);
  for (u32 i = 0; command[i]; ++i) {
    if (command[i] == '"' && command[i + 1] == '%' && command[i + 2] == '1' && command[i + 3] == '"') {
      length = i;
      break;
    }
    if (command[i] == '%' && command[i + 1] == '1' && length == TextLength(command)) length = i;
  }
  if (length >= capacity) return false;
  CopyText(out, command, length + 1);
  return AppendText(out, " ", capacity) && AppendText(out, path, capacity);
}

bool OpenDocument(const char* path, const char* extension) {
  if (OpenWithShell(path)) return true;
  // Without a shell association that works, the class's own open command is run.
  char name[kPathCapacity];
  char command[kPathCapacity];
  u32 type = 0;
  u32 size = sizeof name - 1;
  RegistryKey key = OpenRegistryKeyToRead(RegistryRoot::ClassesRoot, extension);
  bool read = key && ReadRegistryValue(key, "", &type, name, &size);
  CloseRegistryKey(&key);
  if (!read || type != kRegistryText) return false;
  name[size] = 0;
  if (!AppendText(name, "\\shell\\open\\command", sizeof name)) return false;
  size = sizeof command - 1;
  key = OpenRegistryKeyToRead(RegistryRoot::ClassesRoot, name);
  read = key && ReadRegistryValue(key, "", &type, command, &size);
  CloseRegistryKey(&key);
  if (!read || (type != kRegistryText && type != kRegistryExpandableText)) return false;
  command[size] = 0;
  char line[2 * kPathCapacity];
  return DocumentCommandLine(line, sizeof line, command, path) && RunCommandLine(line);
}

bool InstallerPackageArguments(char* out, u32 capacity, const char* path, const char* arguments) {
  CopyText(out, "/i \"", capacity);
  bool fits = AppendText(out, path, capacity) && AppendText(out, "\"", capacity);
  if (arguments[0]) fits = fits && AppendText(out, " ", capacity) && AppendText(out, arguments, capacity);
  return fits;
}

void RunAfterInstall(RunPhase phase, u32 kind, u32 mode) {
  if (gState.singlePagePackage) return;
  FileTableWalk walk = WalkCurrentFileTable();
  while (const u8* entry = NextFileEntry(&walk)) {
    u32 flags = FileEntryFlags(entry);
    if (!ShouldRunEntry(flags, phase, kind, mode, gState.restartNeeded != 0)) continue;
    bool document = flags & RunAsDocument;
    if (!Confirmed(entry, document)) continue;
    if (GetDestinationPath(entry) == kDestinationTooLong) continue;
    char path[kPathCapacity];
    CopyText(path, gState.workPath, sizeof path);
    if (document) {
      OpenInstalledDocument(path);
      continue;
    }
    StartInstalledProgram(entry, path);
    if ((flags & RunAndWait) && (flags & DeleteAfterRun)) DeleteRunFile(path);
  }
}

}  // namespace lading
