// Where the uninstaller runs. Relative records (".", ".\sub") are resolved against the folder
// of the uninstaller's own file, wherever that file now lies: a copy started from a downloads
// folder would delete the same-named files there. The product's Uninstall entry names the file
// that the setup wrote, so relative records are honoured when one of the log's Uninstall
// entries names a file in this uninstaller's folder (a copy beside it resolves them to the same
// files). An entry naming a file elsewhere means that this is a copy.
#include <windows.h>

#include "uninstall_run.h"

namespace lading {
namespace {

struct PlaceSearch {
  const UninstallRun* run;
  bool thisFile;
  bool otherFile;
  bool relativeRecord;
};

void NoteEntryOwner(void* context, const SectionView& section) {
  PlaceSearch* search = static_cast<PlaceSearch*>(context);
  UninstallEntryOwner owner = OwnerOfUninstallEntry(*search->run, section);
  if (owner == UninstallEntryOwner::ThisFile || owner == UninstallEntryOwner::ThisFolder)
    search->thisFile = true;
  if (owner == UninstallEntryOwner::OtherFile) search->otherFile = true;
}

void NoteRelativeRecord(void* context, const FileRecord& record) {
  // The reader lets only ".", ".\..." and absolute folders through.
  if (record.folder.text[0] == '.') static_cast<PlaceSearch*>(context)->relativeRecord = true;
}

}  // namespace

RunPlace FindRunPlace(const UninstallRun& run) {
  PlaceSearch search = {&run, false, false, false};
  ForEachFileRecordNewestFirst(run.log, NoteRelativeRecord, &search);
  if (!search.relativeRecord) return RunPlace::Registered;
  ForEachSectionNewestFirst(run.log, kUninstallKeySection, NoteEntryOwner, &search);
  if (search.thisFile) return RunPlace::Registered;
  return search.otherFile ? RunPlace::Elsewhere : RunPlace::Unconfirmed;
}

}  // namespace lading
