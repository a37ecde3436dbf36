#include "install/extraction/destination_path.h"
#include "install/extraction/file_lock.h"
#include "folders/system_folders.h"
#include "platform/file.h"

namespace lading {

bool IsFileLocked(const char* path) {
  if (!FileExists(path)) return false;
  // Opening a read-only file for writing fails whether or not anyone holds it, so the
  // attribute is lifted for the test. A file whose attribute cannot be changed cannot be
  // replaced either.
  ReadOnlyState readOnly = MakeWritableForTest(path);
  if (readOnly == ReadOnlyState::StaysReadOnly) return true;
  FileHandle file = OpenExistingFile(path, OpenMode::ReadWriteShared);
  bool locked = !IsValidFile(file);
  CloseFile(&file);
  if (readOnly == ReadOnlyState::MadeWritable) RestoreReadOnly(path);
  return locked;
}

}  // namespace lading
