#include "formats/package_format.h"
#include "package/package.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {

// Releases every buffer of the package and clears every reference into them, so that the
// state reads as "no package" afterwards and a second call does nothing.
void FreePackage() {
  InstallState& s = gState;
  Release(s.settings);
  Release(s.pageBitmaps);
  Release(s.backgroundBitmap);
  Release(s.backgroundTitle);
  Release(s.titleStyle);
  Release(s.uninstallerImage);
  Release(s.uninstallDetails);
  Release(s.packageWindow);
  s.settingsSize = s.pageBitmapsSize = s.backgroundBitmapSize = 0;
  s.backgroundTitleSize = s.titleStyleSize = s.uninstallerSize = s.uninstallDetailsSize = 0;
  for (u32 page = 0; page < kPageCount; ++page) s.pageLayouts[page] = nullptr;
  for (u32 g = 0; g < kMaxLanguages; ++g) {
    Release(s.languageRecords[g]);
    Release(s.fileTables[g]);
    Release(s.languageFolders[g]);
    Release(s.iniEntries[g]);
    Release(s.registryEntries[g]);
    Release(s.fileEdits[g]);
    Release(s.uninstallData[g]);
    s.languageRecordSizes[g] = s.fileTableSizes[g] = s.iniEntrySizes[g] = 0;
    s.registryEntrySizes[g] = s.fileEditSizes[g] = s.uninstallDataSizes[g] = 0;
  }
  s.languageCount = 0;
  s.singlePagePackage = false;
  s.forcedPage = kNoForcedPage;
  s.currentLanguage = -1;
  s.currentRecord = nullptr;
  s.currentRecordSize = 0;
  s.firstEntry = nullptr;
  s.entryCount = 0;
}

// On entry the package is loaded and `group` is one of its language groups (other values do
// nothing). On exit the group's record, file table and folder are current; the folder of the
// language left keeps what the user chose for it.
void SelectLanguage(i32 group) {
  InstallState& s = gState;
  if (group < 0 || static_cast<u32>(group) >= s.languageCount) return;
  if (s.currentLanguage >= 0 && static_cast<u32>(s.currentLanguage) < s.languageCount &&
      s.languageFolders[s.currentLanguage] && s.installFolder)
    CopyText(s.languageFolders[s.currentLanguage], s.installFolder, kPathCapacity);
  s.currentLanguage = group;
  s.entryCount = 0;
  s.firstEntry = nullptr;
  if (u8* table = s.fileTables[group]) {
    s.entryCount = ReadU32(table + kFileTableCountAt);
    s.firstEntry = table + kFileTableEntriesAt;
  }
  s.currentRecord = s.languageRecords[group];
  s.currentRecordSize = s.languageRecordSizes[group];
  if (s.installFolder && s.languageFolders[group])
    CopyText(s.installFolder, s.languageFolders[group], kPathCapacity);
}

}  // namespace lading
