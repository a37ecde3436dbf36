#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// Selectors of RunAfterInstall besides the phase (a RunPhase).
constexpr u32 kRunAnyKind = 0;
constexpr u32 kRunProgramsOnlyKind = 1;
constexpr u32 kRunDocumentsOnlyKind = 2;
constexpr u32 kRunNormalMode = 0;
constexpr u32 kRunContinuationMode = 1;  // the continuation after a restart of Windows

// Starts or opens the entries of `phase` (programs and documents for kind 0).
void RunAfterInstall(RunPhase phase, u32 kind, u32 mode);

// Whether an entry with FileEntry `flags` runs at `phase` for `kind` in `mode`, with a restart
// of Windows pending or not; the question an entry may ask comes after this.
bool ShouldRunEntry(u32 flags, RunPhase phase, u32 kind, u32 mode, bool restartPending);

// The arguments of msiexec for the Windows Installer package at `path`: "/i", the quoted path
// and, when not empty, `arguments`. False when they do not fit `capacity`.
bool InstallerPackageArguments(char* out, u32 capacity, const char* path, const char* arguments);

// Starts `program` (quoted) with `arguments` from the program's own folder, and with `wait`
// waits until it has ended. True when the process was created.
bool RunProgram(const char* program, const char* arguments, bool wait);

// Opens the document at `path` (whose extension, from its last ".", is `extension`) with the
// program Windows associates with it. True when a program was started.
bool OpenDocument(const char* path, const char* extension);

// The command line that opens `path` with the class's open command `command`: the command cut
// before "\"%1\"" when it holds that, else before "%1", then a space and `path`. False when it
// does not fit `capacity`.
bool DocumentCommandLine(char* out, u32 capacity, const char* command, const char* path);

// Deletes a file that a program started from it may still hold for a moment; tries twice.
void DeleteRunFile(const char* path);

}  // namespace lading
