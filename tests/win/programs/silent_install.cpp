// silent_install [OPTIONS] SETUP [SWITCHES...]: installs the package of the setup program
// SETUP as the engine does without pages: the engine's start-up, LoadPackage, then
// InstallSilently, with SWITCHES (/R, /F, ...) as the setup program's own command line.
// Exit code: the outcome (0 for success), -1 when the package cannot be loaded, -2 when the
// installation succeeded and waits for a restart of Windows; 900 for bad arguments, 901 when
// the copy for another Windows version cannot be started.
//   --winver VERSION  run as a copy for which Wine reports VERSION (win95 ... winxp)
//   --folder PATH     install into PATH instead of the package's default folder
//   --statuses FILE   write "status name" of every entry of the current table to FILE
//   --time            print "install_ms=N", the time taken by the installation itself
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "install/extraction/install_silently.h"
#include "package/package.h"
#include "startup/command_line.h"
#include "core/install_state.h"
#include "startup/lifecycle.h"

namespace {

using lading::gState;

// Exit codes of the program itself, apart from those of an installation.
constexpr int kBadArguments = 900;
constexpr int kWrapperFailed = 901;

struct Options {
  std::string winver, folder, statuses, setup, switches;
  bool time = false;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool Parse(int argc, char** argv, Options* o) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    std::string option = argv[i];
    if (option == "--time") {
      o->time = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    if (option == "--winver")
      o->winver = argv[++i];
    else if (option == "--folder")
      o->folder = argv[++i];
    else if (option == "--statuses")
      o->statuses = argv[++i];
    else
      return false;
  }
  if (i >= argc) return false;
  o->setup = argv[i++];
  for (; i < argc; ++i) o->switches += std::string(" ") + argv[i];
  return true;
}

// Wine reports the Windows version configured for the program's file name, read when a
// process starts: a copy under its own name, with that name configured, runs the
// installation.
int RunAsVersion(const Options& o) {
  char self[MAX_PATH], temp[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "silent_" + std::to_string(GetCurrentProcessId()) + "\\";
  std::string name = "silent_install_" + o.winver + ".exe";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string copy = folder + name;
  if (!CopyFileA(self, copy.c_str(), FALSE)) return kWrapperFailed;
  HKEY key;
  std::string sub = "Software\\Wine\\AppDefaults\\" + name;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return kWrapperFailed;
  RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(o.winver.c_str()),
                 static_cast<DWORD>(o.winver.size() + 1));
  RegCloseKey(key);
  std::string line = Quoted(copy);
  if (!o.folder.empty()) line += " --folder " + Quoted(o.folder);
  if (!o.statuses.empty()) line += " --statuses " + Quoted(o.statuses);
  if (o.time) line += " --time";
  line += " " + Quoted(o.setup) + o.switches;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back(0);
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return kWrapperFailed;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = kWrapperFailed;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
  return static_cast<int>(code);
}

void WriteStatuses(const std::string& path) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return;
  const lading::u8* entry;
  const lading::u8* end;
  lading::u32 count;
  if (lading::CurrentFileTable(&entry, &end, &count)) {
    for (lading::u32 i = 0; i < count && lading::FileEntryFits(entry, end); ++i) {
      fprintf(out, "%u %s\n", static_cast<unsigned>(lading::FileEntryStatus(entry)),
              lading::FileEntryString(entry, lading::NameString));
      entry += lading::FileEntryRecordSize(entry);
    }
  }
  fclose(out);
}

int Install(const Options& o) {
  lading::ResetInstallState(&gState);
  if (!lading::Initialise(GetModuleHandleA(nullptr))) return 0;
  int result = -1;
  bool loaded = false;
  if (lading::BuffersReady()) {
    // The setup file is named by /S, as for a setup program started from its temporary copy;
    // a full path, because the installation changes the current folder.
    char full[MAX_PATH];
    GetFullPathNameA(o.setup.c_str(), MAX_PATH, full, nullptr);
    lading::ParseCommandLine(&gState, ("/S " + Quoted(full) + o.switches).c_str());
    loaded = lading::LoadPackage();
  }
  if (loaded) {
    if (!o.folder.empty()) lstrcpynA(gState.installFolder, o.folder.c_str(), lading::kPathCapacity);
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    lading::InstallSilently();
    QueryPerformanceCounter(&stop);
    if (o.time)
      printf("install_ms=%.1f\n", 1000.0 * static_cast<double>(stop.QuadPart - start.QuadPart) /
                                      static_cast<double>(frequency.QuadPart));
    if (!o.statuses.empty()) WriteStatuses(o.statuses);
    result = gState.outcomeCode != 0 ? gState.outcomeCode : gState.restartNeeded != 0 ? -2 : 0;
    lading::FreePackage();
  }
  lading::Shutdown();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    fprintf(stderr, "usage: silent_install [--winver V] [--folder P] [--statuses F] [--time] SETUP [SWITCHES]\n");
    return kBadArguments;
  }
  return options.winver.empty() ? Install(options) : RunAsVersion(options);
}
