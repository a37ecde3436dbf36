/*
 * Keeps the deferred work files in a growable slot table in gState, each slot owning a
 * kPathCapacity copy of a path and pointing back to its entry. The entry stores only its slot
 * number plus one in tempPath, with 0 meaning none. Every lookup goes through SlotOf, which checks
 * that number and the back pointer, so a stale or foreign number resolves to nothing. Attaching
 * first frees any slot the entry already had.
 */
#include "install/replacement/deferred_work_files.h"

#include <string.h>

#include "package/entry_fields.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"

namespace lading {
namespace {

// The slot the entry's tempPath names, or null when it names none of this entry's.
DeferredWorkFile* SlotOf(const u8* entry) {
  u32 number = ReadU32(entry + kEntryTempPathAt);
  // Slot n lives at index n - 1, which leaves 0 free to mean no work file.
  if (number == 0 || number > gState.deferredWorkFileSlots) return nullptr;
  DeferredWorkFile* slot = &gState.deferredWorkFiles[number - 1];
  // A slot freed and then reused by another entry fails this check, so the old number no longer
  // reaches it.
  return slot->entry == entry ? slot : nullptr;
}

// A free slot, growing the table when every slot is taken; null when memory runs out.
DeferredWorkFile* FreeSlot() {
  for (u32 i = 0; i < gState.deferredWorkFileSlots; ++i)
    if (!gState.deferredWorkFiles[i].entry) return &gState.deferredWorkFiles[i];
  // Grows 0 → 16 → 32 → 64 slots. The new slots come zeroed, so their null entry marks them free.
  u32 count = gState.deferredWorkFileSlots ? 2 * gState.deferredWorkFileSlots : 16;
  DeferredWorkFile* table =
      static_cast<DeferredWorkFile*>(AllocateZeroed(count * sizeof(DeferredWorkFile)));
  if (!table) return nullptr;
  if (gState.deferredWorkFiles)
    memcpy(table, gState.deferredWorkFiles, gState.deferredWorkFileSlots * sizeof(DeferredWorkFile));
  // The first new slot lies just past the copied ones, for example index 16 when growing from 16
  // to 32.
  DeferredWorkFile* slot = table + gState.deferredWorkFileSlots;
  Release(gState.deferredWorkFiles);
  gState.deferredWorkFiles = table;
  gState.deferredWorkFileSlots = count;
  return slot;
}

}  // namespace

bool AttachDeferredWorkFile(u8* entry, const char* workFile) {
  // Freeing the old slot first lets the search below hand that same slot back.
  ReleaseDeferredWorkFile(entry);
  char* path = static_cast<char*>(Allocate(kPathCapacity));
  DeferredWorkFile* slot = path ? FreeSlot() : nullptr;
  if (!slot) {
    Release(path);
    return false;
  }
  CopyText(path, workFile, kPathCapacity);
  slot->entry = entry;
  slot->path = path;
  // Index 0 is stored as 1.
  WriteU32(entry + kEntryTempPathAt, static_cast<u32>(slot - gState.deferredWorkFiles) + 1);
  return true;
}

char* DeferredWorkFileOf(const u8* entry) {
  DeferredWorkFile* slot = SlotOf(entry);
  return slot ? slot->path : nullptr;
}

void ReleaseDeferredWorkFile(u8* entry) {
  DeferredWorkFile* slot = SlotOf(entry);
  // Cleared even when the number names no slot, so a foreign number is dropped as well.
  WriteU32(entry + kEntryTempPathAt, 0);
  if (!slot) return;
  Release(slot->path);
  slot->entry = nullptr;
}

void ReleaseAllDeferredWorkFiles() {
  for (u32 i = 0; i < gState.deferredWorkFileSlots; ++i) {
    DeferredWorkFile& slot = gState.deferredWorkFiles[i];
    if (slot.entry) WriteU32(slot.entry + kEntryTempPathAt, 0);
    Release(slot.path);
    slot.entry = nullptr;
  }
  Release(gState.deferredWorkFiles);
  // With the count at 0, the next FreeSlot starts a fresh table of 16 slots.
  gState.deferredWorkFileSlots = 0;
}

}  // namespace lading
