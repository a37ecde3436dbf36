#include "wizard/formatted_text/links.h"

#include "platform/memory.h"
#include "wizard/formatted_text/markup.h"

namespace lading {
namespace {

struct LinkTableSlot {
  void* control;  // null when the slot is free
  u8* table;
};
LinkTableSlot gLinkTables[kLinkTableControls];

LinkTableSlot* SlotOf(void* control) {
  for (LinkTableSlot& slot : gLinkTables)
    if (slot.control == control) return &slot;
  return nullptr;
}

}  // namespace

void RegisterLinkTable(void* control, u8* table) {
  if (!control) {
    Release(table);
    return;
  }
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
  for (LinkTableSlot& slot : gLinkTables) {
    Release(slot.table);
    slot.control = nullptr;
  }
}

const char* FindLinkTarget(void* control, u32 start) {
  LinkTableSlot* slot = control ? SlotOf(control) : nullptr;
  return slot ? FindLinkInTable(slot->table, start) : nullptr;
}

}  // namespace lading
