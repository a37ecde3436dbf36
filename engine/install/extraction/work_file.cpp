/*
 * Builds work-file names beside a destination, then either picks a free name or creates the file
 * under one. Both paths start from FirstWorkFileName and, while a name is taken, advance its last
 * character up to 'Z'. ChooseWorkFileName only tests names, while CreateWorkFile lets the
 * exclusive creation itself reveal a taken name.
 */
#include "install/extraction/work_file.h"

#include "platform/text.h"
#include "core/paths.h"

namespace lading {

namespace {

// The first candidate name; null when it does not fit. Returns its last character, the one
// that moves on while names are taken.
char* FirstWorkFileName(char* workFile, const char* destination, const char* extension) {
  u32 cut = TextLength(destination);
  const char* dot = FindLast(FileNamePart(destination), '.');
  // The dot is looked for only in the file-name part, so a dot in a folder name is kept:
  // C:\App\Readme.txt gives C:\App\Readme.$$A.
  if (dot) cut = static_cast<u32>(dot - destination);
  if (cut + TextLength(extension) + 1 > kPathCapacity) return nullptr;
  CopyText(workFile, destination, cut + 1);
  AppendText(workFile, extension, kPathCapacity);
  return workFile + TextLength(workFile) - 1;
}

}  // namespace

bool WorkFileNameTaken(const char* path) {
  u32 attributes = 0;
  if (ReadFileAttributes(path, &attributes)) return true;
  u32 error = LastFileError();
  return error != file_error::kFileNotFound && error != file_error::kPathNotFound;
}

bool ChooseWorkFileName(char* workFile, const char* destination, const char* extension,
                        NameTakenTest taken) {
  char* last = FirstWorkFileName(workFile, destination, extension);
  if (!last) return false;
  while (taken(workFile)) {
    if (*last == 'Z') return false;
    ++*last;
  }
  return true;
}

FileHandle CreateWorkFile(char* workFile, const char* destination, const char* extension,
                          NameTakenTest taken) {
  char* last = FirstWorkFileName(workFile, destination, extension);
  if (!last) {
    workFile[0] = 0;
    return InvalidFile();
  }
  for (;;) {
    FileHandle file = CreateNewFile(workFile);
    if (IsValidFile(file)) return file;
    u32 error = LastFileError();
    bool nameInUse = error == file_error::kFileExists || error == file_error::kAlreadyExists ||
                     taken(workFile);
    // The tried name stays in workFile, so the caller can name it in its message.
    if (!nameInUse) return InvalidFile();
    if (*last == 'Z') {
      workFile[0] = 0;
      return InvalidFile();
    }
    ++*last;
  }
}

}  // namespace lading
