#include "install/integration/component_registration.h"

#include "core/install_state.h"
#include "core/paths.h"
#include "folders/system_folders.h"
#include "install/integration/font_registration.h"
#include "install/integration/run_once.h"
#include "install/integration/run_programs.h"
#include "install/replacement/deferred_work_files.h"
#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "platform/components.h"
#include "platform/library.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr u32 kCommandCapacity = kPathCapacity + 16;

// The file that a registration reads now. A file waiting for the restart is still its work
// file; the destination holds the old one.
const char* FileToRegister(u8* entry, bool atRestart) {
  if (!atRestart) return gState.workPath;
  const char* work = DeferredWorkFileOf(entry);
  if (work && work[0]) return work;
  return gState.tempFilePath[0] ? gState.tempFilePath : gState.workPath;
}

// Runs `program` of the Windows folder (regedit) or of the system folder (regtlib) with
// `option` and the quoted `path`, and waits until it ends. By its full path: a program of the
// same name beside the setup must not run in its place.
void RunRegistrationTool(bool inSystemFolder, const char* program, const char* option,
                         const char* path) {
  char tool[kPathCapacity];
  char arguments[kCommandCapacity];
  if (!(inSystemFolder ? LookupSystemFolder(tool) : LookupWindowsFolder(tool))) return;
  AddBackslash(tool);
  if (AppendText(tool, program, sizeof tool) &&
      RegistrationCommandLine(arguments, sizeof arguments, option, path))
    RunProgram(tool, arguments, true);
}

}  // namespace

bool RegistrationCommandLine(char* out, u32 capacity, const char* command, const char* path) {
  CopyText(out, command, capacity);
  return AppendText(out, " \"", capacity) && AppendText(out, path, capacity) &&
         AppendText(out, "\"", capacity);
}

// On entry gState.workPath is the entry's destination and the entry's status says where its
// file is. On exit the file is registered, its registration waits under RunOnce, or (false)
// the RunOnce value could not be stored.
bool RegisterComponent(u8* entry) {
  u32 options = FileEntryFileOptions(entry);
  EntryStatus status = FileEntryStatus(entry);
  bool atRestart = status == StatusAtRestart;
  const char* file = FileToRegister(entry, atRestart);
  if (options & RegistryFileImport) {
    RunRegistrationTool(false, "regedit.exe", "-s", file);
    return true;
  }
  const char* command = "regsvr32 /s";
  if (options & TypeLibrary) {
    // Read from the file that is there now, entered under the destination: a work file that
    // waits for the restart is renamed to the destination by Windows, and a registration
    // naming the work file would point at a file that no longer exists after that start.
    if (RegisterTypeLibrary(file, gState.workPath)) return true;
    if (!atRestart) {
      RunRegistrationTool(true, "regtlib.exe", "-q", gState.workPath);
      return true;
    }
    command = "regtlib -q";
  }
  if (status == StatusReplaced || status == StatusNew) CallRegistrationEntry(true);
  if (!atRestart) return true;
  char line[kCommandCapacity];
  if (!RegistrationCommandLine(line, sizeof line, command, gState.workPath)) return false;
  RunOnceResult stored = AddRunOnceCommand(line);
  // The old library stays until the restart; its registration goes now, the new one's
  // comes with the restart.
  if (stored == RunOnceResult::Stored && IsSelfRegisteringLibrary(entry))
    CallRegistrationEntry(false);
  return stored == RunOnceResult::Stored || stored == RunOnceResult::NamesExhausted;
}

// Foreign code: the library's entry point runs under the exception guard, and no box may
// interrupt a silent installation when the library or one it needs is missing.
void CallRegistrationEntry(bool registerIt) {
  u32 previousMode = SetErrorMode(kQuietErrorMode);
  LibraryHandle library = OpenLibrary(gState.workPath);
  void* call = LibraryFunction(library, registerIt ? "DllRegisterServer" : "DllUnregisterServer");
  if (call) CallGuarded(call, nullptr);
  CloseLibrary(&library);
  SetErrorMode(previousMode);
}

void InstallFont(const char* path) { RegisterFont(path, gState.ntFamily); }

void RemoveFont(const char* path) {
  ForgetFont(path, gState.ntFamily);
  AnnounceFontChange();
}

}  // namespace lading
