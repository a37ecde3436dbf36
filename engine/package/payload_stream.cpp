#include "package/payload_stream.h"

#include "package/file_lookup.h"
#include "formats/package_format.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "core/outcome.h"
#include "messages/messages.h"
#include "messages/pump.h"
#include "messages/text_table.h"

namespace lading {
namespace {

constexpr u32 kDiscPromptStyle = 0x41;  // MB_OKCANCEL | MB_ICONINFORMATION
constexpr i32 kStopQuestion = 13;       // "installation in progress, really stop?"
constexpr i32 kPageEnd = 2;

void NameFailedFile(const char* path) {
  if (gState.currentFilePath) CopyText(gState.currentFilePath, path ? path : "", kPathCapacity);
}

i32 FailUnreadable() {
  gState.outcomeCode = kOutcomeUnreadable;
  NameFailedFile(gState.packagePath);
  return kOutcomeUnreadable;
}

// Opens a data file and reads its size field; the handle is positioned at its first payload
// byte. A file too short for the size field counts as missing.
FileHandle OpenDataFile(const char* path, u32* size) {
  // A directory look-up first: Windows 9x caches the directory of a removable drive, and
  // asking for the entry is what makes it notice a disc that was changed since.
  char seen[kPathCapacity];
  FindStoredName(path, seen, sizeof seen);
  FileHandle file = OpenExistingFile(path, OpenMode::ReadShared);
  u8 field[kDataFileHeaderSize];
  if (IsValidFile(file) && ReadExact(file, field, sizeof field)) {
    *size = ReadU32(field);
    return file;
  }
  CloseFile(&file);
  return InvalidFile();
}

// True when the user wants to try the disc again, false when the installation is to stop.
bool AskForDisc() {
  char prompt[1024];
  FormatWithNumber(prompt, sizeof prompt, GetText(7, 28), static_cast<i32>(gState.volumeIndex + 1));
  if (ShowMessage(prompt, kDiscPromptStyle) == kAnswerOk) return true;
  return !AskThenNotify(kStopQuestion, 0);
}

void CountDelivered(u32 delivered) {
  int64_t budget = static_cast<int64_t>(gState.pumpBudget) - delivered;
  if (budget > 0) {
    gState.pumpBudget = static_cast<i32>(budget);
    return;
  }
  gState.pumpBudget = kPumpInterval;
  PumpMessages(false);
}

}  // namespace

bool MakeDataFileName(char* path, u32 number) {
  u32 length = TextLength(path);
  u32 cut = length;
  for (u32 i = length; i > 0; --i) {
    char c = path[i - 1];
    if (c == '\\' || c == '/') break;
    if (c == '.') {
      cut = i - 1;
      break;
    }
  }
  char suffix[16] = ".D";
  char digits[12];
  u32 n = FormatDecimal(digits, static_cast<i32>(number), sizeof digits);
  if (n < 2) AppendText(suffix, "0", sizeof suffix);
  AppendText(suffix, digits, sizeof suffix);
  if (cut + TextLength(suffix) >= kPathCapacity) return false;
  path[cut] = 0;
  AppendText(path, suffix, kPathCapacity);
  return true;
}

// On entry sourceFile is the current file of the stream (or invalid). On exit it is the next
// data file, positioned at its first payload byte, and volumeBase/volumeSize/volumeRemaining
// describe it; or it is invalid, and when the user gave up at the disc prompt the
// installation is marked as cancelled.
FileHandle OpenNextVolume() {
  CloseFile(&gState.sourceFile);
  ++gState.volumeIndex;
  bool named = MakeDataFileName(gState.packagePath, gState.volumeIndex);
  gState.volumeBase += gState.volumeSize;
  gState.volumeSize = 0;
  gState.volumeRemaining = 0;
  for (;;) {
    u32 size = 0;
    FileHandle file = named ? OpenDataFile(gState.packagePath, &size) : InvalidFile();
    if (IsValidFile(file)) {
      gState.volumeSize = size;
      gState.volumeRemaining = size;
      gState.sourceFile = file;
      return file;
    }
    // Only the temporary copy may ask for a disc: the setup program itself may be running
    // from the very disc that would have to be taken out.
    if (!gState.deleteSelf) return InvalidFile();
    if (AskForDisc()) continue;
    gState.pageResult = kPageEnd;
    gState.outcomeCode = kOutcomeCancelled;
    gState.installAborted = true;
    return InvalidFile();
  }
}

// On entry the stream is set up by the loader and sourceFile opened on the current file. On
// exit sourceFile is positioned at payload offset `offset` and 0 is returned, or 15 (the user
// cancelled at a disc prompt) or 18 (a data file is missing or the file cannot be positioned;
// OutcomeCode and currentFilePath are set).
i32 SeekPayload(u32 offset) {
  // The stream only moves forward through its files; the authoring tool lays the payload out
  // so that no file's data lies in an earlier file than what was read before it.
  if (offset < gState.volumeBase) return FailUnreadable();
  while (offset - gState.volumeBase >= gState.volumeSize) {
    gState.volumeRemaining = 0;
    if (!IsValidFile(OpenNextVolume())) {
      if (gState.deleteSelf) return kOutcomeCancelled;
      return FailUnreadable();
    }
  }
  u32 within = offset - gState.volumeBase;
  u32 position = within + kDataFileHeaderSize + (gState.volumeIndex == 0 ? gState.payloadStart : 0);
  if (!SeekFile(gState.sourceFile, position)) return FailUnreadable();
  gState.volumeRemaining = gState.volumeSize - within;
  return 0;
}

// On entry `handle` refers to gState.sourceFile (the payload stream) or to any other open
// file. On exit `count` bytes are in `destination` and 0 is returned, or 1; on the stream the
// handle may have moved on to a later data file.
i32 ReadPayload(FileHandle* handle, void* destination, u32 count) {
  u8* to = static_cast<u8*>(destination);
  u32 delivered = 0;
  i32 result = 0;
  if (handle != &gState.sourceFile) {
    if (ReadExact(*handle, to, count))
      delivered = count;
    else
      result = 1;
  } else if (!IsValidFile(*handle)) {
    // The installation was abandoned while this read waited for a pumped message, and the
    // source is closed: the next data file must not be opened (or asked for) in its place.
    result = 1;
  } else {
    while (count) {
      if (gState.volumeRemaining >= count) {
        if (!ReadExact(*handle, to, count)) {
          result = 1;
          break;
        }
        gState.volumeRemaining -= count;
        delivered += count;
        break;
      }
      u32 part = gState.volumeRemaining;
      if (part) {
        if (!ReadExact(*handle, to, part)) {
          result = 1;
          break;
        }
        to += part;
        count -= part;
        delivered += part;
      }
      gState.volumeRemaining = 0;
      *handle = OpenNextVolume();
      if (!IsValidFile(*handle)) {
        result = 1;
        break;
      }
    }
  }
  CountDelivered(delivered);
  return result;
}

}  // namespace lading
