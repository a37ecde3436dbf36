// The setup file: byte layout of the package that the authoring tool appends to the engine,
// of its records, and of the data files that continue its payload. Every number is
// little-endian and is read with ReadU16/ReadU32 (platform/types.h), never through a cast.
//
// Setup file
//   0 .. M-1          the engine's executable image (M >= 1020)
//   M .. M+5          magic "wwgT)H"; must lie wholly inside file offsets 1020 .. 199999
//   M+6 ..            PackageChunk records, one after another:
//                       +0 u16 ChunkId | +2 u16 flags | +4 u32 length | +8 data[length]
//                     the next record starts at +8+length; a record of length 0 (other than
//                     the payload) is passed over whatever its id
//   last record       PayloadChunk:
//                       +0 u16 0x7F7F | +2 u16 0 | +4 u32 length (written as N, not read)
//                       +8 u32 N | +12 N bytes: logical payload offsets 0 .. N-1
//                     and the file ends there (no trailer)
//
// Record data when the flags have Compressed
//   +0 u32 unpacked size | +4 u8 StreamMethod | +5 the stream (length - 5 bytes)
//
// Logical payload: the N bytes in the setup file, then the bytes of each data file in order.
// Stored data of one file, at its dataOffset: u8 StreamMethod, then the stream (packedSize
// bytes in all, the method byte included).
//
// Data file "NAME.D01", "NAME.D02", ... (the setup name with its extension replaced, or with
// the suffix appended when it has none)
//   +0 u32 S | +4 S further payload bytes
//
// Record data layouts: SetupSettings (SettingsChunk) with its PageLayout and ControlLayout
// records, LanguageRecord (LanguageChunk), FileTable with FileEntry records (FileTableChunk),
// and the small records (screen sizes, single page, title style, page bitmaps) below.
// 0 is never a valid ChunkId, StreamMethod, kind bit or status, so a cleared field reads as
// "none".
#pragma once

#include "platform/types.h"

namespace lading {

// ---- Locating the package -----------------------------------------------------------------

constexpr u8 kPackageMagic[6] = {0x77, 0x77, 0x67, 0x54, 0x29, 0x48};  // "wwgT)H"
constexpr u32 kMagicSize = 6;
constexpr u32 kSearchWindowStart = 1012;  // file offset of the window read by FindPackage
constexpr u32 kSearchWindowLength = 198988;
constexpr u32 kMagicSearchFrom = 1020;  // first file offset where the magic may start
constexpr u32 kSearchWindowEnd = kSearchWindowStart + kSearchWindowLength;  // 200000
static_assert(kSearchWindowEnd == 200000, "the magic must lie wholly below offset 200000");

// ---- PackageChunk -------------------------------------------------------------------------

enum ChunkId : u16 {
  NoChunk = 0,
  SettingsChunk = 5173,
  PageBitmapsChunk = 5174,
  BackgroundBitmapChunk = 5175,
  BackgroundTitleChunk = 5176,
  // 5177 is passed over.
  FileTableChunk = 5178,  // per language
  SinglePageChunk = 5179,
  // 5180 is passed over.
  TitleStyleChunk = 5181,
  LanguageChunk = 5182,  // opens a language group
  UninstallerChunk = 5183,
  IniEntriesChunk = 5184,       // per language, scrambled with key 64
  RegistryEntriesChunk = 5185,  // per language, scrambled with key 65
  FileEditsChunk = 5186,        // per language, scrambled with key 66
  // 5187 is passed over.
  ScreenSizesChunk = 5188,
  UninstallDataChunk = 5189,  // per language
  UninstallDetailsChunk = 5300,  // the Add/Remove Programs details (end of this file)
  PayloadChunk = 0x7F7F       // 32639; always the last record
};

enum ChunkFlag : u16 {
  Compressed = 0x1,
  UninstallTrailer = 0x2  // only on the 0x7F7F record that closes uninstall data
};

constexpr u32 kChunkIdAt = 0;
constexpr u32 kChunkFlagsAt = 2;
constexpr u32 kChunkLengthAt = 4;
constexpr u32 kChunkHeaderSize = 8;
static_assert(kChunkLengthAt + 4 == kChunkHeaderSize, "header: u16 id, u16 flags, u32 length");

// Compressed form of a record's data.
constexpr u32 kUnpackedSizeAt = 0;
constexpr u32 kPackedMethodAt = 4;
constexpr u32 kPackedStreamAt = 5;
constexpr u32 kCompressedHeaderSize = kPackedStreamAt;
static_assert(kPackedMethodAt + 1 == kPackedStreamAt, "u32 unpacked size, then u8 method");

enum StreamMethod : u8 {
  NoMethod = 0,
  ZlibMethod = 1,  // RFC 1950 stream: two-byte header, deflate data, Adler-32 trailer
  Bzip2Method = 2  // bzip2 stream starting "BZh"
};

// Payload record: after the header a u32 N, then N bytes; payload offset 0 follows N.
constexpr u32 kPayloadCountSize = 4;
// Data file: u32 S, then S bytes.
constexpr u32 kDataFileHeaderSize = 4;

// Per-language records are scrambled: data byte i is the plain byte XOR ((i + key) mod 256).
constexpr u8 kIniEntriesKey = 64;
constexpr u8 kRegistryEntriesKey = 65;
constexpr u8 kFileEditsKey = 66;

// The three per-language edit lists (after unscrambling) start with a u16 record count; the
// records follow back to back. Strings are NUL-terminated 8-bit texts.
constexpr u32 kEditCountSize = 2;
//
// IniEntriesChunk record: u8 flags (IniEntryFlag), then the strings file (a path text or a
// FileEntry name), section, key, value.
enum IniEntryFlag : u8 {
  IniOnlyIfAbsent = 0x01  // write only when the key has no value yet
};
// RegistryEntriesChunk record: u32 root (a StoredRegistryRoot; any other value is
// HKEY_CURRENT_USER), u8 flags (RegistryEntryFlag), then the strings key, name (empty: the
// key's default value, or with RegistryDelete the whole key), data (text; a number for
// RegistryNumber).
constexpr u32 kRegistryEntryRootAt = 0;
constexpr u32 kRegistryEntryFlagsAt = 4;
constexpr u32 kRegistryEntryKeyAt = 5;
enum RegistryEntryFlag : u8 {
  RegistryOnlyIfAbsent = 0x01,  // write only when the value is absent, empty or zero
  RegistryNumber = 0x02,        // REG_DWORD, else REG_SZ
  RegistryDelete = 0x04         // delete instead of write
};
// FileEditsChunk record: u32 offset (kSearchPattern: write after the pattern), u32 pattern
// length, u32 reserved, u8 flags (FileEditFlag), then the strings file and text, then the
// pattern's bytes. The next record begins right after the pattern.
constexpr u32 kFileEditOffsetAt = 0;
constexpr u32 kFileEditPatternLengthAt = 4;
constexpr u32 kFileEditReservedAt = 8;
constexpr u32 kFileEditFlagsAt = 12;
constexpr u32 kFileEditFileAt = 13;
constexpr u32 kSearchPattern = 0xFFFFFFFF;
enum FileEditFlag : u8 {
  FileEditAppend = 0x08,      // write at the end, creating the file when it cannot be opened
  FileEditLineBreak = 0x10    // with FileEditAppend: first end the file with a line break
};

// ---- Small records ------------------------------------------------------------------------

// SinglePageChunk (always stored): u16 page to show (0xFFFF = the page sequence), u16 group.
constexpr u32 kSinglePagePageAt = 0;
constexpr u32 kSinglePageLanguageAt = 2;
constexpr u32 kSinglePageMinSize = 4;
constexpr u16 kNoForcedPage = 0xFFFF;

// ScreenSizesChunk: u32 count n, then n pairs (i32 width, i32 height).
constexpr u32 kScreenSizeCountAt = 0;
constexpr u32 kScreenSizesAt = 4;
constexpr u32 kScreenSizeEntrySize = 8;

// PageBitmapsChunk: u32 count n, n u32 offsets from the start of the data, then packed DIBs.
constexpr u32 kPageBitmapCountAt = 0;
constexpr u32 kPageBitmapOffsetsAt = 4;

// TitleStyleChunk: u32 shadow colour, u32 text colour, u32 alignment (0 = left), LOGFONTA.
constexpr u32 kTitleShadowColourAt = 0;
constexpr u32 kTitleTextColourAt = 4;
constexpr u32 kTitleAlignmentAt = 8;
constexpr u32 kTitleFontAt = 12;
constexpr u32 kLogFontSize = 60;  // LOGFONTA with its 32-byte face name
constexpr u32 kTitleStyleSize = kTitleFontAt + kLogFontSize;
static_assert(kTitleStyleSize == 72, "three u32 and a LOGFONTA");

// ---- SetupSettings (SettingsChunk) --------------------------------------------------------
// "Offset" fields count from the start of the record.

constexpr u32 kSettingsFlagsAt = 0;
constexpr u32 kSettingsColour1At = 4;
constexpr u32 kSettingsColour2At = 8;
constexpr u32 kSettingsFrameWidthAt = 12;
constexpr u32 kSettingsFrameHeightAt = 16;
constexpr u32 kSettingsFrameFlagsAt = 20;  // u8, then 3 unused bytes
constexpr u32 kSettingsWizardFontAt = 24;  // LOGFONTA
constexpr u32 kSettingsButtonBarColourAt = 84;
constexpr u32 kSettingsButtonBarHeightAt = 88;
constexpr u32 kSettingsButtonBarCountAt = 92;       // number of ControlLayout records
constexpr u32 kSettingsButtonBarControlsAt = 96;    // offset of those records
constexpr u32 kSettingsInstalledKeyRootAt = 100;    // predefined root handle value; 0 = none
constexpr u32 kSettingsInstalledKeyOffsetAt = 104;  // offset of the sub-key text
constexpr u32 kSettingsRequiredFileAt = 108;        // offset of a path; 0 = none
constexpr u32 kSettingsDownloadLocationAt = 112;    // offset of a location; 0 = none
constexpr u32 kSettingsReservedAt = 116;            // 10 bytes
constexpr u32 kSettingsPageLayoutsAt = 126;         // 13 u32 offsets of PageLayout records
constexpr u32 kPageCount = 13;
constexpr u32 kSettingsTrailingReservedAt = 178;  // u32, written 0
constexpr u32 kSetupSettingsFixedSize = 182;
static_assert(kSettingsWizardFontAt + kLogFontSize == kSettingsButtonBarColourAt,
              "font ends at 84");
static_assert(kSettingsReservedAt + 10 == kSettingsPageLayoutsAt, "10 reserved bytes");
static_assert(kSettingsPageLayoutsAt + 4 * kPageCount == kSettingsTrailingReservedAt,
              "13 page layout offsets");
static_assert(kSettingsTrailingReservedAt + 4 == kSetupSettingsFixedSize,
              "fixed part is 182 bytes");

enum SettingsFlag : u32 {
  RemoveOtherLanguages = 0x1,
  FullScreenMode = 0x2,
  GradientBackground = 0x4,
  BackgroundMaximised = 0x8,
  BackgroundCaption = 0x10,
  StretchPicture = 0x20,
  TilePicture = 0x40,
  CentrePictureHorizontally = 0x100,
  AlignPictureRight = 0x200,
  CentrePictureVertically = 0x1000,
  AlignPictureBottom = 0x2000
};

enum FrameFlag : u8 { ButtonBarSeparator = 0x1, KeepControlStyles = 0x2 };

// PageLayout, pointed to by pageLayoutOffsets; its control offsets count from its own start.
constexpr u32 kPageLayoutFlagsAt = 0x00;
constexpr u32 kPageBackgroundColourAt = 0x04;
constexpr u32 kPageTextColourAt = 0x08;
constexpr u32 kPageEditColourAt = 0x0c;
constexpr u32 kSidePanelWidthAt = 0x10;
constexpr u32 kSidePanelColourAt = 0x14;
constexpr u32 kSideBitmapAt = 0x18;
constexpr u32 kBannerHeightAt = 0x1c;
constexpr u32 kBannerColourAt = 0x20;
constexpr u32 kBannerTextColourAt = 0x24;
constexpr u32 kBannerBitmapAt = 0x28;
constexpr u32 kPageControlCountAt = 0x2c;    // u16
constexpr u32 kBannerControlCountAt = 0x2e;  // u16
constexpr u32 kPageControlsAt = 0x30;
constexpr u32 kBannerControlsAt = 0x34;
constexpr u32 kPageLayoutSize = 0x38;
static_assert(kBannerControlsAt + 4 == kPageLayoutSize, "PageLayout is 56 bytes");

// ControlLayout, 32 bytes: u16 kind, u16 id, u32 style, u32 extended style, u32 options,
// i32 left, top, right, bottom.
constexpr u32 kControlKindAt = 0;
constexpr u32 kControlIdAt = 2;
constexpr u32 kControlStyleAt = 4;
constexpr u32 kControlExStyleAt = 8;
constexpr u32 kControlOptionsAt = 12;
constexpr u32 kControlLeftAt = 16;
constexpr u32 kControlTopAt = 20;
constexpr u32 kControlRightAt = 24;
constexpr u32 kControlBottomAt = 28;
constexpr u32 kControlLayoutSize = 32;
static_assert(kControlBottomAt + 4 == kControlLayoutSize, "ControlLayout is 32 bytes");

// ---- LanguageRecord (LanguageChunk) -------------------------------------------------------
// Fields ending in Offset hold the offset of a NUL-terminated text from the record's start;
// 0 = absent.

constexpr u32 kLanguageFlagsAt = 0x00;  // u16
constexpr u32 kWizardFlagsAt = 0x04;
constexpr u32 kProductNameOffsetAt = 0x10;
constexpr u32 kLanguageNameOffsetAt = 0x18;
constexpr u32 kDefaultFolderOffsetAt = 0x20;
constexpr u32 kFolderKeyRootAt = 0x28;  // a StoredRegistryRoot
constexpr u32 kFolderKeyOffsetAt = 0x2c;
constexpr u32 kFolderValueOffsetAt = 0x30;
constexpr u32 kFolderIniFileOffsetAt = 0x38;
constexpr u32 kFolderIniSectionOffsetAt = 0x3c;
constexpr u32 kFolderIniKeyOffsetAt = 0x40;
constexpr u32 kPageSequenceAt = 0x44;  // PageIds ended by 0xFF
constexpr u32 kPageSequenceSize = 15;
constexpr u32 kLanguageSectionOffsetsAt = 0x56;  // 13 u32 text section offsets
constexpr u32 kLanguageSectionCount = 13;
constexpr u32 kLanguageRecordFixedSize = 0x8a;
constexpr u8 kPageSequenceEnd = 0xFF;
static_assert(kPageSequenceAt + kPageSequenceSize + 3 == kLanguageSectionOffsetsAt,
              "page sequence and 3 reserved bytes");
static_assert(kLanguageSectionOffsetsAt + 4 * kLanguageSectionCount == kLanguageRecordFixedSize,
              "fixed part is 138 bytes");

// A registry root named by number (folderKeyRoot here, the key records of the uninstall data);
// any other number means HKEY_CURRENT_USER.
enum StoredRegistryRoot : u32 {
  kRootClassesRoot = 0,
  kRootCurrentUser = 1,
  kRootLocalMachine = 2,
  kRootUsers = 3
};

// The string fields the loader checks and that other code reads as texts.
constexpr u32 kLanguageTextFields[] = {
    kProductNameOffsetAt, kLanguageNameOffsetAt,  kDefaultFolderOffsetAt,    kFolderKeyOffsetAt,
    kFolderValueOffsetAt, kFolderIniFileOffsetAt, kFolderIniSectionOffsetAt, kFolderIniKeyOffsetAt};

enum LanguageFlag : u16 {
  FullSizeSpaceCheck = 0x0001,
  FolderChangeable = 0x0002,
  RecordFolderInRegistry = 0x0004,
  RecordFolderInIni = 0x0008,
  ReuseUninstaller = 0x0010,  // write into the uninstaller an earlier installation left
  RegisterForRemoval = 0x0020,
  OfferRunNow = 0x0040,
  OfferRunAfterSetup = 0x0080
};

enum WizardFlag : u32 { InstallWithoutProgressPage = 0x00000020, TitlesInCaption = 0x20000000 };

// A present text section: u16 count N, then N NUL-terminated strings back to back.
constexpr u32 kSectionCountSize = 2;

// ---- FileTable and FileEntry (FileTableChunk) ---------------------------------------------

constexpr u32 kFileTableCountAt = 0;
constexpr u32 kFileTableEntriesAt = 4;

constexpr u32 kEntryRecordSizeAt = 0;
constexpr u32 kEntryKindAt = 4;           // u16 kind bits in the package, status at run time
constexpr u32 kEntryShortcutValueAt = 6;  // u16
constexpr u32 kEntryFlagsAt = 8;
constexpr u32 kEntryFileOptionsAt = 12;
constexpr u32 kEntryDestinationKindAt = 16;
constexpr u32 kEntryChecksumAt = 20;
constexpr u32 kEntrySizeAt = 24;
constexpr u32 kEntryDataOffsetAt = 28;
constexpr u32 kEntryPackedSizeAt = 32;
constexpr u32 kEntryTempPathAt = 36;
constexpr u32 kEntryDataIndexAt = 40;
constexpr u32 kEntryDataListAt = 44;  // u16
constexpr u32 kFileEntryFixedSize = 46;
static_assert(kEntryDataListAt + 2 == kFileEntryFixedSize, "fixed part is 46 bytes");

constexpr u32 kVersionBlockSize = 20;  // when flags has CheckVersion or CheckLanguage
constexpr u32 kVersionMsAt = 0;
constexpr u32 kVersionLsAt = 4;
constexpr u32 kVersionLanguageAt = 16;
constexpr u32 kFileTimesSize = 24;  // when flags has HasFileTimes: 3 FILETIMEs
constexpr u32 kFileEntryStringCount = 10;
static_assert(kVersionLanguageAt + 4 == kVersionBlockSize, "version block is 5 u32");

enum EntryKind : u16 { DeltaEntry = 0x0001, UninstallerEntry = 0x0002 };

enum EntryFlag : u32 {
  ReplaceAtOnce = 0x00000001,
  CheckVersion = 0x00000002,
  CheckLanguage = 0x00000004,
  HasFileTimes = 0x00000008,
  SystemComponent = 0x00000010,
  ExternalFile = 0x00000020,
  OnlyIfAbsent = 0x00000040,
  NoUninstall = 0x00000080,
  SourceResident = 0x00000100,
  FolderEntry = 0x00000200,
  SharedFile = 0x00000400,
  ScreenSaver = 0x00000800,
  SelfRegister = 0x00001000,
  PlatformWin95 = 0x00002000,
  PlatformWin98 = 0x00004000,
  PlatformWinMe = 0x00008000,
  PlatformNT4 = 0x00010000,
  PlatformWin2000 = 0x00020000,
  PlatformWinXP = 0x00040000,
  PlatformBits = 0x0007E000,
  Download = 0x00200000,
  MenuShortcutOption = 0x00400000,
  DesktopShortcutOption = 0x00800000,
  // Bits 24 to 31 say how the installed file is run or opened after installation.
  RunPhaseBits = 0x07000000,      // 0 never, else one of RunPhase
  RunAsDocument = 0x08000000,     // opened with the shell instead of started as a program
  RunAndWait = 0x10000000,        // wait until the program has ended
  DeleteAfterRun = 0x20000000,    // with RunAndWait: delete the file afterwards
  AskBeforeRun = 0x40000000,      // ask first
  RunAfterRestart = 0x80000000,   // with a restart pending: only in the continuation
  RunAfterInstallBits = 0xFF000000
};
static_assert((RunPhaseBits | RunAsDocument | RunAndWait | DeleteAfterRun | AskBeforeRun |
               RunAfterRestart) == RunAfterInstallBits,
              "every bit from 24 to 31 says how the file is run");

// The phase of bits 24 to 26 at which RunAfterInstall starts an entry.
enum RunPhase : u32 {
  RunNever = 0,
  RunAfterFilesInstalled = 0x01000000,
  RunOnFinishPage = 0x02000000,
  RunAtSetupEnd = 0x03000000,
  RunOnRequest = 0x04000000
};

// Base folder of an entry's destination (destinationKind). "Tree" kinds keep the relative
// path of string 0; the others use its base name (after the last "\").
enum DestinationKind : u32 {
  DestinationInstallTree = 0,     // installFolder, relative path
  DestinationWindows = 1,         // the Windows folder
  DestinationSharedSystem = 2,    // where the version service puts a shared file (system folder)
  DestinationFonts = 3,           // the Fonts folder; the file is registered as a font
  DestinationInstallFolder = 4,   // installFolder, base name (also every value above 10)
  DestinationUserDesktop = 5,
  DestinationCommonDesktop = 6,
  DestinationTemp = 7,
  DestinationCustom = 8,          // string 9 after folder-variable expansion
  DestinationDocumentsTree = 9,   // My Documents, relative path
  DestinationAppDataTree = 10,    // Application Data, relative path
  kDestinationKindCount = 11
};

// The ten strings after the optional blocks, by index.
enum EntryString : u32 {
  NameString = 0,            // file name or path relative to the base folder
  ShortcutFoldersString = 1,
  MenuShortcutNameString = 2,
  MenuShortcutArgumentsString = 3,
  MenuShortcutIconString = 4,
  DesktopShortcutNameString = 5,
  DesktopShortcutArgumentsString = 6,
  DesktopShortcutIconString = 7,
  RunArgumentsString = 8,
  CustomFolderString = 9     // destination folder of DestinationCustom
};
static_assert(CustomFolderString + 1 == kFileEntryStringCount, "ten strings");

enum EntryFileOption : u32 {
  MenuShortcutShowBits = 0x00000003,
  DesktopShortcutShowBits = 0x0000000c,
  ReadOnlyAfterInstall = 0x00001000,
  RegistryFileImport = 0x00002000,
  TypeLibrary = 0x00004000
};

// The entry's outcome, kept in the kind field once the extraction loop has read the kind bits.
// 23, 25 and 27 are also the message indexes that describe them.
enum EntryStatus : u16 {
  StatusNone = 0,  // not processed, skipped, or the uninstaller entry after processing
  StatusReplaced = 23,
  StatusNew = 25,
  StatusFailed = 27,
  StatusAtRestart = 500,
  StatusUnchanged = 501,
  StatusDeferred = 502
};

// Bytes of the optional blocks that the entry's flags announce before its strings.
constexpr u32 OptionalBlocksSize(u32 flags) {
  return ((flags & (CheckVersion | CheckLanguage)) ? kVersionBlockSize : 0) +
         ((flags & HasFileTimes) ? kFileTimesSize : 0);
}

// ---- Wizard layouts: control kinds, fixed control ids, PageLayout flags ---------------------
// What the numbers in PageLayout and ControlLayout records mean, shared by the layouts that
// lading writes and the wizard that creates windows from them.

enum ControlKind : u16 {
  StaticTextControl = 1,     // "STATIC"
  EditControl = 2,           // "EDIT"
  PushButtonControl = 3,     // "BUTTON"; the style says which kind of button
  CheckBoxControl = 4,       // "BUTTON"
  RadioButtonControl = 5,    // "BUTTON"
  GroupBoxControl = 6,       // "BUTTON"
  ProgressBarControl = 12,   // "msctls_progress32"
  FormattedTextControl = 15  // "RichEdit20A", else "RICHEDIT"; any other kind is skipped
};

// ControlLayout options: a formatted-text control that is an interactive text box (edit
// background, selection allowed) rather than a label.
constexpr u32 kInteractiveTextOption = 0x1;

// A right edge of 0xFFFF makes the control fill the page: width = frame width - 16, height =
// frame height - button bar height - 10, from its stored left and top.
constexpr i32 kFillsPage = 0xFFFF;
constexpr i32 kFillWidthMargin = 16;
constexpr i32 kFillHeightMargin = 10;

// Control ids with a fixed meaning: the button bar, the banner, the page's paragraphs.
constexpr u16 kNextButtonId = 1;
constexpr u16 kCancelButtonId = 2;
constexpr u16 kBackButtonId = 1045;
constexpr u16 kBannerTitleId = 1046;     // text page.0, bold unless it starts with "<"
constexpr u16 kBannerSubtitleId = 1047;  // text page.1
constexpr u16 kFirstParagraphId = 1000;  // 1000 to 1003 show texts page.2 to page.5
constexpr u16 kParagraphCount = 4;
constexpr u16 kFirstParagraphText = 2;
// Page-specific controls.
constexpr u16 kAcceptLicenceId = 1002;     // licence radio buttons; their captions are the
constexpr u16 kDeclineLicenceId = 1003;    // paragraphs 2.4 and 2.5
constexpr u16 kFolderEditId = 1004;
constexpr u16 kBrowseButtonId = 1005;
constexpr u16 kCurrentFileId = 1008;
constexpr u16 kProgressBarId = 1009;
constexpr u16 kPercentageId = 1010;
constexpr u16 kRunNowButtonId = 1014;
constexpr u16 kRunAfterSetupId = 1015;
constexpr u16 kSpaceNeededId = 1016;       // value; its label is 1017 (text 3.6)
constexpr u16 kSpaceNeededLabelId = 1017;
constexpr u16 kSpaceAvailableLabelId = 1018;  // text 3.7; its value is 1019
constexpr u16 kSpaceAvailableId = 1019;
constexpr u16 kFirstLanguageChoiceId = 1021;  // 1021 to 1036: one radio button per language

// Page ids: the index of a page's PageLayout and its text section.
enum PageId : u8 {
  WelcomePage = 0,
  InformationPage = 1,
  LicencePage = 2,
  FolderPage = 3,
  ConfirmationPage = 4,
  ProgressPage = 5,
  FinishPage = 6,
  LanguagePage = 10
};

// Text section 8: the button bar's captions.
constexpr u32 kButtonTextSection = 8;
constexpr u32 kBackButtonText = 0;
constexpr u32 kNextButtonText = 1;
constexpr u32 kCancelButtonText = 2;

enum PageLayoutFlag : u32 {
  SidePanelLine = 0x10,          // line along the right edge of the side panel
  SideBitmapCentred = 0x20,
  SideBitmapSunken = 0x40,       // sunken frame round the side bitmap
  BannerLine = 0x100,            // line along the bottom of the banner
  BannerBitmapCentred = 0x200,   // centred vertically
  BannerBitmapSunken = 0x400,
  BannerBitmapRight = 0x800
};

// A colour field of 0xFFFFFFFF takes the system colour that the field names.
constexpr u32 kSystemColour = 0xFFFFFFFF;

// ---- UninstallDetailsChunk ---------------------------------------------------------------
// The details that Add/Remove Programs shows beside the product's name (version, publisher,
// icon, links). An extension of the format: an engine that does not know the id passes the
// record over like every id outside 5173..5189, and still installs the package. Stored
// plainly (never compressed), once per package. With it the setup also writes
// InstallLocation, EstimatedSize, QuietUninstallString, NoModify and NoRepair.
//
//   u32 count, then count values:
//     u8  UninstallDetailKind
//     u16 length n, n bytes: the value name (no NUL)
//     Text, FileReference: u16 length m, m bytes (no NUL)   Number: u32
enum UninstallDetailKind : u8 {
  UninstallDetailText = 1,           // REG_SZ, as stored
  UninstallDetailNumber = 2,         // REG_DWORD
  UninstallDetailFileReference = 3,  // REG_SZ: the installed path of the file entry so named
};
constexpr u32 kUninstallDetailsCountAt = 0;
constexpr u32 kUninstallDetailsFirstAt = 4;
constexpr u32 kMaxUninstallDetails = 64;
constexpr u32 kMaxUninstallDetailName = 255;   // the registry's limit for value names
constexpr u32 kMaxUninstallDetailText = 2047;

}  // namespace lading
