// Reading the Add/Remove Programs details record (byte map in formats/package_format.h).
// Every value is checked against the record before it is used: a value that does not fit, an
// unknown kind or a name that Windows would not take ends the reading there.
#pragma once

#include "formats/package_format.h"
#include "platform/registry.h"
#include "platform/types.h"

namespace lading {

struct UninstallDetail {
  UninstallDetailKind kind;
  char name[kMaxUninstallDetailName + 1];
  char text[kMaxUninstallDetailText + 1];  // Text and FileReference
  u32 number;                              // Number
};

struct UninstallDetailsReader {
  const u8* at;
  const u8* end;
  u32 remaining;
};

// False when the record is too short for its count or promises more than kMaxUninstallDetails.
bool StartUninstallDetails(const u8* record, u32 size, UninstallDetailsReader* reader);
// The next value, or false at the end or at the first value that is not sound.
bool NextUninstallDetail(UninstallDetailsReader* reader, UninstallDetail* detail);

// The details of the loaded package written into the open Uninstall key `key`,
// with the values the setup itself knows: InstallLocation, EstimatedSize (KB of the current
// language's files), QuietUninstallString, NoModify and NoRepair. Nothing without the record.
void WriteUninstallDetails(RegistryKey key);

}  // namespace lading
