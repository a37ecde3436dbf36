// Where each file of the package goes.
#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// The base folder a destination kind names.
enum class DestinationFolder : u8 {
  InstallFolder = 1,
  WindowsFolder,
  SharedFileFolder,  // chosen by the version service, else the system folder
  ShellFolder,       // a special folder, DestinationRule::shellFolder
  TempFolder,
  CustomFolder       // the entry's string 9 with its folder variables expanded
};

struct DestinationRule {
  DestinationFolder folder;
  i32 shellFolder;   // CSIDL_ value for ShellFolder
  bool wholeName;    // the file part is all of string 0, subfolders included; else its base name
  bool sharedPlace;  // a shared system place: the existing file may be in use
};

// The rule of `destinationKind`; values above the last kind are treated as
// DestinationInstallFolder.
DestinationRule RuleForDestinationKind(DestinationKind destinationKind);

// What GetDestinationPath found.
constexpr i32 kDestinationFree = 0;
constexpr i32 kDestinationInUse = 1;     // a shared system place, and the file there is in use
constexpr i32 kDestinationTooLong = -1;  // the path does not fit 259 characters

// Leaves the full destination path of `entry` (a FileEntry whose recordSize bytes are
// readable) in gState.workPath, at most 259 characters, and returns kDestinationFree or
// kDestinationInUse. A path that does not fit is never cut: gState.workPath is then empty and
// the result is kDestinationTooLong.
i32 GetDestinationPath(const u8* entry);

// Sets the outcome for a destination that GetDestinationPath refused: 17, naming the entry's
// name in the package, since its path is what could not be made.
void RefuseDestination(const u8* entry);

// `text` names an installed file by its package name, or is a path with folder variables.
// Leaves the destination path of the entry so named, or else the expanded text, in
// gState.workPath, and copies it into `destination` (260 bytes) when that is another buffer.
void ResolveFileReference(char* destination, const char* text);

}  // namespace lading
