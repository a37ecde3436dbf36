// Self-deletion: Windows keeps a running program's file open, so the uninstaller writes a
// batch file into the temporary folder and starts it, hidden and at idle priority, just before
// it ends. The batch deletes the uninstaller's file as soon as it can, removes the folders
// that are then empty (the install folder, and recorded folders above it), and itself.
#include <windows.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "record_paths.h"
#include "self_delete_batch.h"
#include "uninstall_run.h"

namespace lading {
namespace {

constexpr u32 kMaxBatchFolders = 8;
constexpr u32 kMaxBatchNumber = 998;
constexpr u32 kBatchCapacity = 4096;

struct BatchFolders {
  const UninstallRun* run;
  const char* own;  // the install folder, full form
  char paths[kMaxBatchFolders][kPathCapacity];
  u32 count;
};

// Keeps recorded folders that contain the install folder, deepest (longest) first.
void CollectAncestorFolder(void* context, const FileRecord& record) {
  BatchFolders* folders = static_cast<BatchFolders*>(context);
  char folder[kPathCapacity];
  if (!RecordFullPath(*folders->run, record, folder)) return;
  u32 length = TextLength(folder);
  if (!IsSameOrBelow(folders->own, folder) || folders->own[length] == 0 ||
      IsProtectedFolder(*folders->run, folder) || folders->count >= kMaxBatchFolders)
    return;
  for (u32 k = 0; k < folders->count; ++k)
    if (lstrcmpiA(folders->paths[k], folder) == 0) return;
  u32 at = folders->count++;
  while (at > 0 && TextLength(folders->paths[at - 1]) < length) {
    CopyText(folders->paths[at], folders->paths[at - 1], kPathCapacity);
    --at;
  }
  CopyText(folders->paths[at], folder, kPathCapacity);
}

// The path as the batch should name it: COMMAND.COM gets the short form (see
// SelfDeleteBatch::quotePaths), cmd.exe the path as it is.
void BatchPath(const UninstallRun& run, char* path) {
  if (run.ntFamily) return;
  char shortPath[kPathCapacity];
  if (ShortPathName(path, shortPath, kPathCapacity)) CopyText(path, shortPath, kPathCapacity);
}

// The folder of the system's own programs: cmd.exe and ping.exe lie in the system folder of
// Windows NT, COMMAND.COM and PING.EXE in the Windows folder of Windows 95 and 98. Only an
// administrator may write there, unlike the temporary folder that holds the batch file.
bool SystemProgramFolder(const UninstallRun& run, char* folder) {
  UINT n = run.ntFamily ? GetSystemDirectoryA(folder, kPathCapacity)
                        : GetWindowsDirectoryA(folder, kPathCapacity);
  return n > 0 && n < kPathCapacity;
}

// Creates the first free "_unin<n>.bat" in the temporary folder; `path` receives its name.
FileHandle CreateBatchFile(char* path) {
  char folder[kPathCapacity];
  DWORD n = GetTempPathA(kPathCapacity, folder);
  if (n == 0 || n >= kPathCapacity) return InvalidFile();
  for (u32 number = 1; number <= kMaxBatchNumber; ++number) {
    char digits[12];
    FormatDecimal(digits, static_cast<i32>(number), sizeof digits);
    CopyText(path, folder, kPathCapacity);
    if (!AppendText(path, "_unin", kPathCapacity) || !AppendText(path, digits, kPathCapacity) ||
        !AppendText(path, ".bat", kPathCapacity))
      return InvalidFile();
    FileHandle file = CreateNewFile(path);
    if (IsValidFile(file)) return file;
    if (LastFileError() != file_error::kFileExists && LastFileError() != file_error::kAlreadyExists)
      return InvalidFile();
  }
  return InvalidFile();
}

// Writes the batch text for `folders`; false when it could not be written whole.
bool WriteBatch(const UninstallRun& run, BatchFolders* folders, char* batchPath) {
  char ping[kPathCapacity];
  if (!SystemProgramFolder(run, ping) || !AppendText(ping, "\\PING.EXE", kPathCapacity))
    return false;
  BatchPath(run, ping);
  FileHandle file = CreateBatchFile(batchPath);
  if (!IsValidFile(file)) return false;
  char program[kPathCapacity];
  char batchName[kPathCapacity];
  CopyText(program, run.ntFamily ? run.ownPath : run.ownShortPath, kPathCapacity);
  CopyText(batchName, batchPath, kPathCapacity);
  BatchPath(run, batchName);
  const char* folderList[kMaxBatchFolders + 1];
  for (u32 i = 0; i < folders->count; ++i) {
    BatchPath(run, folders->paths[i]);
    folderList[i] = folders->paths[i];
  }
  SelfDeleteBatch batch = {program, batchName, folderList, folders->count, run.ntFamily, ping};
  char* text = static_cast<char*>(Allocate(kBatchCapacity));
  u32 length = text ? ComposeSelfDeleteBatch(batch, text, kBatchCapacity) : 0;
  bool written = length > 0 && WriteAll(file, text, length) == WriteResult::Written;
  Release(text);
  written = CloseFile(&file) && written;
  if (!written) RemoveFile(batchPath);
  return written;
}

// Starts the command interpreter from the system's own folder (never one found beside the
// uninstaller) on the batch file, in a console of its own whose window stays hidden: the
// uninstaller may have been started from a console, whose output the batch must not share.
// The batch runs in that folder too: a command interpreter looks for a program in its current
// folder before the PATH, and the temporary folder is open to every program of the user.
bool StartBatch(const UninstallRun& run, const char* batchPath) {
  char command[3 * kPathCapacity];
  char folder[kPathCapacity];
  if (!SystemProgramFolder(run, folder)) return false;
  CopyText(command, folder, kPathCapacity);
  char batch[kPathCapacity];
  if (!ShortPathName(batchPath, batch, kPathCapacity)) CopyText(batch, batchPath, kPathCapacity);
  AppendText(command, run.ntFamily ? "\\cmd.exe /c \"" : "\\COMMAND.COM /c ", sizeof command);
  AppendText(command, batch, sizeof command);
  if (run.ntFamily) AppendText(command, "\"", sizeof command);

  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | IDLE_PRIORITY_CLASS, nullptr,
                      folder, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool StartSelfDelete(UninstallRun* run) {
  BatchFolders* folders = static_cast<BatchFolders*>(AllocateZeroed(sizeof(BatchFolders)));
  if (!folders) return false;
  char own[kPathCapacity];
  folders->run = run;
  folders->own = own;
  if (FullFolderOf(run->ownFolder, own) && !IsProtectedFolder(*run, own)) {
    CopyText(folders->paths[0], own, kPathCapacity);
    folders->count = 1;
    ForEachFileRecordNewestFirst(run->log, CollectAncestorFolder, folders);
  }
  char batchPath[kPathCapacity];
  bool started = WriteBatch(*run, folders, batchPath);
  Release(folders);
  if (!started) return false;
  // A read-only attribute would make every "del" of the batch fail.
  WriteFileAttributes(run->ownPath, kAttributeNormal);
  if (StartBatch(*run, batchPath)) return true;
  RemoveFile(batchPath);
  return false;
}

}  // namespace lading
