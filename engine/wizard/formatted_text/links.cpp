#include "wizard/formatted_text/links.h"

#include "platform/memory.h"
#include "wizard/formatted_text/markup.h"

namespace lading {
namespace {

struct LinkTableSlot {
  void* control;  // null when the slot is free
  u8* table;
};
// Allocated with the first table after a page starts: static data takes room in the engine's
// file, and most pages have no links.
LinkTableSlot* gLinkTables;

LinkTableSlot* SlotOf(void* control) {
  for (u32 i = 0; gLinkTables && i < kLinkTableControls; ++i)
    if (gLinkTables[i].control == control) return &gLinkTables[i];
  return nullptr;
}

}  // namespace

void RegisterLinkTable(void* control, u8* table) {
  if (!control) {
    Release(table);
    return;
  }
  if (!gLinkTables)
    gLinkTables = static_cast<LinkTableSlot*>(
        AllocateZeroed(kLinkTableControls * static_cast<u32>(sizeof(LinkTableSlot))));
  LinkTableSlot* slot = SlotOf(control);
  if (!slot) slot = SlotOf(nullptr);
  if (!slot) {
    Release(table);
    return;
  }
  Release(slot->table);
  slot->control = control;
  slot->table = table;
}

void ClearLinkTables() {
  for (u32 i = 0; gLinkTables && i < kLinkTableControls; ++i) Release(gLinkTables[i].table);
  Release(gLinkTables);
}

const char* FindLinkTarget(void* control, u32 start) {
  LinkTableSlot* slot = control ? SlotOf(control) : nullptr;
  return slot ? FindLinkInTable(slot->table, start) : nullptr;
}

}  // namespace lading
