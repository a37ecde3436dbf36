// InstallState: the one process-wide record of a run. Each group of members belongs to the
// subsystem named beside it; only that subsystem writes them. Window and module handles are
// kept as plain pointers so the portable logic builds without <windows.h>.
#pragma once

#include "platform/file.h"
#include "platform/types.h"

namespace lading {

constexpr u32 kMaxLanguages = 16;

// A deferred work file (a FileEntry's tempPath) and the entry that refers to it.
struct DeferredWorkFile {
  u8* entry;   // null when the slot is free
  char* path;  // allocated copy of the work file's path
};

enum UnattendedMode : u8 { kInteractive = 0, kPassive = 1, kQuiet = 2 };

struct InstallState {
  // --- startup: command line, identity of this process, Windows version ---
  char* sourcePath;          // 260 bytes: the setup file the package is read from
  u32 instanceHash;          // NameHash of this program's own path
  void* instance;            // HINSTANCE
  u32 osClass;               // one PlatformBits value
  bool ntFamily;
  bool isNT4;
  void* richEditModule;      // HMODULE
  bool richEdit20;
  i32 screenWidth;
  i32 screenHeight;
  bool skipIfInstalled;      // /A
  i32 resumeLanguage;        // /B<n>: language + 1 of an after-restart continuation
  bool deleteSelf;           // /DEL
  bool forceRegister;        // /F
  bool launchApplication;    // cleared by /N
  bool ignoreDataErrors;     // /R
  // Unattended runs (/Q, /P) answer every question with its default and never ask to restart.
  u8 unattendedMode;         // UnattendedMode
  bool installerExitCodes;   // /E: exit codes of the Windows Installer's convention
  char folderOverride[kPathCapacity];  // /I: the install folder; empty when not given
  char logPath[kPathCapacity];         // /L: the setup log; empty when not given
  FileHandle setupLog;       // open while the run writes its log
  i32 restartNeeded;         // 0, 1, or 16 when the user accepted the restart
  bool installAborted;
  i32 outcomeCode;           // OutcomeCode: 0, a section-7 message index, or 1000
  u32 systemErrorCode;       // beside outcome 1000

  // --- shared path buffers allocated by Initialise ---
  char* packagePath;         // 260
  char* installFolder;       // 260
  char* workPath;            // 520
  char* scratchPath;         // 260
  char* currentFilePath;     // 260
  char* uninstallerPath;     // 260
  char* uninstallerFolder;   // 260

  // --- package: records kept for the whole run ---
  u8* settings;
  u32 settingsSize;
  const u8* pageLayouts[13]; // references into settings, null when absent
  u8* pageBitmaps;
  u32 pageBitmapsSize;
  u8* backgroundBitmap;
  u32 backgroundBitmapSize;
  u8* backgroundTitle;
  u32 backgroundTitleSize;
  u8* titleStyle;
  u32 titleStyleSize;
  u8* uninstallerImage;
  u32 uninstallerSize;
  u8* uninstallDetails;      // the Add/Remove Programs details record; null when none
  u32 uninstallDetailsSize;
  u8* languageRecords[kMaxLanguages];
  u32 languageRecordSizes[kMaxLanguages];
  u8* fileTables[kMaxLanguages];
  u32 fileTableSizes[kMaxLanguages];
  char* languageFolders[kMaxLanguages];
  u8* iniEntries[kMaxLanguages];
  u32 iniEntrySizes[kMaxLanguages];
  u8* registryEntries[kMaxLanguages];
  u32 registryEntrySizes[kMaxLanguages];
  u8* fileEdits[kMaxLanguages];
  u32 fileEditSizes[kMaxLanguages];
  u8* uninstallData[kMaxLanguages];
  u32 uninstallDataSizes[kMaxLanguages];
  u32 languageCount;
  bool singlePagePackage;
  u16 forcedPage;            // 0xFFFF when there is no forced page
  u8* packageWindow;         // the search window of FindPackage, kept until FreePackage

  // --- current language ---
  i32 currentLanguage;       // -1 until a language is selected
  u8* currentRecord;
  u32 currentRecordSize;
  u8* firstEntry;
  u32 entryCount;

  // --- payload stream ---
  FileHandle sourceFile;
  u32 volumeIndex;
  u32 payloadStart;          // offset of the payload's u32 size field in the setup file
  u32 payloadDataStart;      // payloadStart + 4: payload offset 0
  u32 volumeSize;
  u32 volumeBase;
  u32 volumeRemaining;
  i32 pumpBudget;
  u32 lastPumpTick;           // when waiting messages were last handled; 0: not yet
  u32 dataErrorCode;

  // --- installation: extraction position and checks ---
  i32 entryIndex;            // -1 before the first entry
  u8* currentEntry;          // the entry to process next
  bool requiredFileChecked;  // the required-file check has passed
  bool folderChecked;        // the folder and disk-space checks have passed
  bool readOnlyFilesFound;   // an existing destination (not a font) is read-only
  bool downloadsNeeded;      // at least one entry is to be downloaded
  bool copyStarted;          // the package source is open and copying has begun

  // --- installation: the extraction loop ---
  char tempFilePath[kPathCapacity];  // work file of the entry in progress; empty when none
  // The file the uninstall log goes into when it is not uninstallerPath: the uninstaller's
  // work file, which replaces the file at uninstallerPath at the next start of Windows.
  char uninstallerLogFile[kPathCapacity];
  u32 progressPercent;       // the percentage last reported by SetProgress
  u8* screenSaverEntry;      // the last ScreenSaver entry installed, or null
  bool componentsStarted;    // a SystemComponent entry has been processed

  // --- installation: downloads ---
  const u8** downloadQueue;  // entries to fetch, closed by a null slot; null until the first
  u32 downloadQueueLength;
  u32 downloadQueueNext;     // the download phase's read position
  u32 downloadTotal;         // the queued entries' packedSize together
  u32 downloadDone;          // what the download phase has accounted so far
  char* downloadFolder;      // the "velltmp<n>" folder with its final ""; null until made

  // --- installation: deferred work files, referred to by FileEntry tempPath numbers ---
  DeferredWorkFile* deferredWorkFiles;  // tempPath n names slot n - 1
  u32 deferredWorkFileSlots;

  // --- windows ---
  void* mainWindow;          // HWND
  void* wizardFrame;         // HWND
  i32 pageResult;

  // --- wizard: the panels of the frame and the page loop's position ---
  void* bannerPanel;         // HWND
  void* sidePanel;           // HWND
  void* buttonBar;           // HWND
  void* pageDialog;          // HWND of the page shown, null between pages
  void* wizardFont;          // HFONT made from the settings' LOGFONTA
  i32 pageId;                // PageId shown, -1 when none
  i32 pagePosition;          // index into the current language's pageSequence
  u32 buttonMask;            // ButtonMask of the page shown
};

extern InstallState gState;

// Puts the record into its start state: every handle invalid, every pointer null.
void ResetInstallState(InstallState* state);

}  // namespace lading
