// A delta is applied in one pass: the two blocks of the delta data are read into memory, and
// the output is made in 32768-byte blocks, each checksummed and written as soon as it is full,
// so that only the blocks and one output block are held. Every length and offset of the delta
// is checked against its block and the base file before a byte moves: a damaged delta is an
// outcome, never a read or write outside a buffer.
#include "install/extraction/delta_apply.h"

#include "core/install_state.h"
#include "core/name_hash.h"
#include "core/outcome.h"
#include "formats/delta_commands.h"
#include "formats/delta_format.h"
#include "install/extraction/data_error.h"
#include "install/extraction/entry_file_times.h"
#include "install/extraction/work_file.h"
#include "messages/progress_display.h"
#include "package/decompress.h"
#include "package/entry_fields.h"
#include "package/payload_stream.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"

#include <string.h>

namespace lading {
namespace {

constexpr char kDeltaOutputExtension[] = ".$AA";
constexpr u32 kOutputBlock = 32768;
constexpr u32 kProgressStep = 10000;

struct DeltaBlock {
  u8* data;
  u32 length;
};

// What one application holds: made safe to release before anything is acquired.
struct Application {
  const u8* entry;
  FileHandle* source;  // the payload stream's file, or the entry's downloaded piece
  FileHandle base;
  FileHandle output;
  char outputPath[kPathCapacity];
  DeltaBlock commands;
  DeltaBlock literals;
  u8* block;        // the output block
  u32 filled;       // bytes in it
  u32 written;      // bytes written before it
  u32 checksum;
  u32 basePosition;
  u32 storedLeft;   // bytes of the entry's delta data not read yet
  u32 from, to, unit, shown;
};

bool FailWith(i32 outcome, const char* path) {
  SetOutcome(outcome, path);
  return false;
}

// Reads `count` bytes of the delta data from the payload; false with outcome 31 when the data
// is shorter, 18 naming the package when it cannot be read (none after a cancellation).
bool ReadStored(Application* a, void* into, u32 count) {
  if (count > a->storedLeft) return FailWith(kOutcomeInvalidData, gState.workPath);
  a->storedLeft -= count;
  if (ReadPayload(a->source, into, count) == 0) return true;
  if (!UserCancelled()) SetOutcome(kOutcomeUnreadable, gState.packagePath);
  return false;
}

// A u16 field, or a u32 one when `flags` has `longBit`.
bool ReadLength(Application* a, u8 flags, u8 longBit, u32* value) {
  u8 field[4] = {};
  if (!ReadStored(a, field, (flags & longBit) ? 4 : 2)) return false;
  *value = ReadU32(field);
  return true;
}

// Reads one DeltaBlock of the delta data into memory. Its content may not be longer than
// `limit`: no valid delta needs more, and a damaged length must not make the engine allocate
// what it announces.
bool ReadDeltaBlock(Application* a, DeltaBlock* block, uint64_t limit) {
  u8 flags = 0;
  u32 length = 0;
  if (!ReadStored(a, &flags, 1) || !ReadLength(a, flags, DeltaBlockLongLength, &length))
    return false;
  if (flags & ~DeltaBlockKnownFlags || length > limit)
    return FailWith(kOutcomeInvalidData, gState.workPath);
  if (length == 0) return true;
  block->data = static_cast<u8*>(Allocate(length));
  if (!block->data) return FailWith(kOutcomeNoMemory, nullptr);
  block->length = length;
  if (!(flags & DeltaBlockCompressed)) return ReadStored(a, block->data, length);
  u32 packed = 0, produced = 0;
  if (!ReadLength(a, flags, DeltaBlockLongPacked, &packed)) return false;
  // A packed length of 0 would make the decompression read on to the end of the file.
  if (packed == 0 || packed > a->storedLeft) return FailWith(kOutcomeInvalidData, gState.workPath);
  a->storedLeft -= packed;
  i32 result = InflateToMemory(block->data, a->source, length, packed, &produced);
  if (UserCancelled()) return false;
  if (result == StreamOk && produced == length) return true;
  if (result == StreamNoMemory) return FailWith(kOutcomeNoMemory, nullptr);
  if (result == StreamReadError) return FailWith(kOutcomeUnreadable, gState.packagePath);
  return FailWith(kOutcomeInvalidData, gState.workPath);
}

// Checksums and writes the output block.
bool Flush(Application* a) {
  if (a->filled == 0) return true;
  a->checksum = NameHash(a->block, a->filled, a->checksum);
  WriteResult w = WriteAll(a->output, a->block, a->filled);
  a->written += a->filled;
  a->filled = 0;
  if (w == WriteResult::Written) return true;
  return FailWith(w == WriteResult::Short ? kOutcomeDiskFullWriting : kOutcomeCannotWrite,
                  a->outputPath);
}

void ShowProgress(Application* a) {
  if (a->from == a->to) return;
  u32 position = a->written + a->filled;
  u32 p = a->from + (position / kProgressStep + 1) * (a->to - a->from) / a->unit;
  if (p == a->shown) return;
  a->shown = p;
  SetProgress(p);
}

// Room for `count` more bytes in the output block (flushing it when full). False when the
// output would grow past the entry's size, which no valid delta makes: a damaged delta must
// not fill the disk.
bool MakeRoom(Application* a, u32 count, u32* room) {
  if (a->filled == kOutputBlock && !Flush(a)) return false;
  if (count > FileEntrySize(a->entry) - a->written - a->filled)
    return FailWith(kOutcomeInvalidData, gState.workPath);
  *room = kOutputBlock - a->filled;
  if (*room > count) *room = count;
  return true;
}

bool Insert(Application* a, u32* literalAt, u32 count) {
  // An insert without literal bytes is what the delta format reports as a write failure.
  if (a->literals.length == 0) return FailWith(kOutcomeCannotWrite, a->outputPath);
  if (count > a->literals.length - *literalAt)
    return FailWith(kOutcomeInvalidData, gState.workPath);
  while (count) {
    u32 part = 0;
    if (!MakeRoom(a, count, &part)) return false;
    memcpy(a->block + a->filled, a->literals.data + *literalAt, part);
    a->filled += part;
    *literalAt += part;
    count -= part;
  }
  return true;
}

bool Copy(Application* a, const DeltaCommand& command, u32 baseSize) {
  u32 start = 0;
  if (!LocateDeltaCopy(a->basePosition, command, baseSize, &start) || !SeekFile(a->base, start))
    return FailWith(kOutcomeUnreadable, gState.workPath);
  a->basePosition = start + command.copyLength;
  for (u32 count = command.copyLength; count;) {
    u32 part = 0;
    if (!MakeRoom(a, count, &part)) return false;
    if (!ReadExact(a->base, a->block + a->filled, part))
      return FailWith(kOutcomeUnreadable, gState.workPath);
    a->filled += part;
    count -= part;
  }
  return true;
}

bool RunCommands(Application* a) {
  u32 baseSize = FileSize(a->base);
  if (baseSize == 0xFFFFFFFFu) return FailWith(kOutcomeUnreadable, gState.workPath);
  u32 at = 0, literalAt = 0;
  while (at < a->commands.length) {
    DeltaCommand command;
    if (!ReadDeltaCommand(a->commands.data, a->commands.length, &at, &command))
      return FailWith(kOutcomeInvalidData, gState.workPath);
    if (command.insertLength && !Insert(a, &literalAt, command.insertLength)) return false;
    if (command.copyLength && !Copy(a, command, baseSize)) return false;
    ShowProgress(a);
  }
  return Flush(a);
}

// Moves to byte `at` of the entry's delta data: in the payload it starts at the entry's
// dataOffset, in a downloaded piece at the piece's first byte.
bool SeekStored(Application* a, u32 at) {
  if (a->source == &gState.sourceFile)
    return SeekPayload(ReadU32(a->entry + kEntryDataOffsetAt) + at) == 0;
  return SeekFile(*a->source, at) || FailWith(kOutcomeUnreadable, gState.workPath);
}

// Reads the delta data and writes the rebuilt file into the output. False when it stops.
bool Rebuild(Application* a) {
  uint64_t size = FileEntrySize(a->entry);
  uint64_t mostCommands = size * kDeltaMostCommandBytesPerByte;
  if (!SeekStored(a, 0) || !ReadDeltaBlock(a, &a->commands, mostCommands)) return false;
  // A compressed stream that ends before its packed length leaves the stream's position
  // short of the next block.
  u32 used = ReadU32(a->entry + kEntryPackedSizeAt) - a->storedLeft;
  if ((a->storedLeft && !SeekStored(a, used)) || !ReadDeltaBlock(a, &a->literals, size))
    return false;
  a->block = static_cast<u8*>(Allocate(kOutputBlock));
  if (!a->block) return FailWith(kOutcomeNoMemory, nullptr);
  if (!RunCommands(a)) return false;
  ApplyFileTimes(a->entry, a->output);
  return true;
}

}  // namespace

// On entry `source` is open (the payload stream, or the entry's piece) and `basePath` holds the base entry's file. On exit see
// delta_apply.h; both files are closed, the output is gone unless it became `basePath`, and
// the blocks are released.
bool ApplyDelta(const u8* entry, const char* basePath, FileHandle* source, u32 from, u32 to) {
  Application a = {};
  a.entry = entry;
  a.source = source;
  a.output = InvalidFile();
  a.storedLeft = ReadU32(entry + kEntryPackedSizeAt);
  a.from = a.shown = from;
  a.to = to;
  a.unit = (FileEntrySize(entry) + kProgressStep) / kProgressStep;
  bool rebuilt = false, created = false;
  a.base = OpenExistingFile(basePath, OpenMode::ReadShared);
  if (!IsValidFile(a.base)) {
    SetOutcome(kOutcomeCannotOpen, basePath);
  } else {
    a.output = CreateWorkFile(a.outputPath, basePath, kDeltaOutputExtension, WorkFileNameTaken);
    created = IsValidFile(a.output);
    if (!created)
      SetOutcome(kOutcomeCannotCreate, a.outputPath[0] ? a.outputPath : basePath);
    else
      rebuilt = Rebuild(&a);
  }
  CloseFile(&a.base);
  if (!CloseFile(&a.output) && rebuilt) rebuilt = FailWith(kOutcomeCannotWrite, a.outputPath);
  Release(a.block);
  Release(a.commands.data);
  Release(a.literals.data);
  bool verified = a.written == FileEntrySize(entry) && a.checksum == FileEntryChecksum(entry);
  if (rebuilt && !verified) rebuilt = AskDataError();
  // The base file gives way to the output under its name.
  if (rebuilt && !(RemoveFile(basePath) && RenameFile(a.outputPath, basePath)))
    rebuilt = FailWith(kOutcomeCannotCreate, basePath);
  if (!rebuilt && created) RemoveFile(a.outputPath);
  return rebuilt;
}

}  // namespace lading
