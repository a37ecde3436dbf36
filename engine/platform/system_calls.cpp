/*
 * Builds the table that every platform call goes through, filled at load time with the real calls
 * of this platform and a fault hook that never fails. `kRealSystemCalls` keeps a constant copy so
 * that RestoreSystemCalls can put back whatever entries a test has swapped in `gSystemCalls`.
 */
#include "platform/system_calls.h"

namespace lading {
namespace {

// The default `injectFault` answers 0 for every site, so each call goes through to the real
// system.
u32 NoFault(FaultSite) { return 0; }

}  // namespace

// The entries are filled by position, so their order must follow the fields of SystemCalls
// exactly; two neighbouring entries of the same type put in the wrong order would still compile.
constexpr SystemCalls kRealCallList = {
    NoFault,
    real_calls::NoteFileError,
    real_calls::OpenExistingFile,
    real_calls::CreateFileForWrite,
    real_calls::CreateNewFile,
    real_calls::ReadSome,
    real_calls::WriteAll,
    real_calls::SeekFile,
    real_calls::TruncateFile,
    real_calls::FilePosition,
    real_calls::FileSize,
    real_calls::CloseFile,
    real_calls::SetFileTimes,
    real_calls::CopyWholeFile,
    real_calls::FileExists,
    real_calls::IsExistingFolder,
    real_calls::RemoveFile,
    real_calls::RenameFile,
    real_calls::ReadFileAttributes,
    real_calls::WriteFileAttributes,
    real_calls::CreateFolder,
    real_calls::RemoveFolder,
    real_calls::SetCurrentFolder,
    real_calls::FindFirstMatch,
    real_calls::RenameAtRestart,
    real_calls::ShortPathName,
    real_calls::OpenRegistryKey,
    real_calls::CreateRegistryKey,
    real_calls::ReadRegistryValue,
    real_calls::WriteRegistryValue,
    real_calls::DeleteRegistryValue,
    real_calls::DeleteRegistryKey,
    real_calls::RegistryName,
    real_calls::CloseRegistryKey,
    real_calls::WriteIniText,
    real_calls::ReadIniEntry,
    real_calls::FlushIniFile,
    real_calls::ExpandEnvironmentText,
    real_calls::Allocate,
    real_calls::Release,
    real_calls::StartProgram,
    real_calls::ProcessRunning,
    real_calls::CloseProcess,
    real_calls::RestartSystem,
    real_calls::OpenWithShell,
    real_calls::RunCommandLine,
    real_calls::OpenLibrary,
    real_calls::LibraryFunction,
    real_calls::CloseLibrary,
    real_calls::SaveShellLink,
    real_calls::SetErrorMode,
    real_calls::CallGuarded,
    real_calls::RegisterTypeLibrary,
    real_calls::AddFontFile,
    real_calls::RemoveFontFile,
    real_calls::AnnounceFontChange,
};

// Both are filled when the image is loaded (constant initialisation): the engine runs no
// constructors of its own.
const SystemCalls kRealSystemCalls = kRealCallList;
// Both tables come from the same constexpr list, so neither depends on the order in which other
// files' static objects are set up.
SystemCalls gSystemCalls = kRealCallList;

}  // namespace lading
