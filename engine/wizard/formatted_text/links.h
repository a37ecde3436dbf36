// Links in formatted text: the link tables of the formatted-text controls of the page on
// screen (one table per control, for up to kLinkTableControls controls, emptied whenever a
// page starts), and what a click on a link does.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kLinkTableControls = 50;

// Keeps `table` (an allocated link table made by ParseMarkup; this takes it over) for
// `control`, freeing the table the control had. When every place holds another control's
// table, `table` is freed: clicks on that control's links then open the links' own text.
void RegisterLinkTable(void* control, u8* table);

// Frees every table and empties the registry.
void ClearLinkTables();

// The target of `control`'s link whose run starts at character `start`, or null.
const char* FindLinkTarget(void* control, u32 start);

// The rich edit notifications that every wizard dialog passes on (`notification` is the
// WM_NOTIFY message's NMHDR): a selection in a label is removed at once, and a click on a
// link opens its target as a document. Returns FALSE, the answer a dialog gives for both.
i32 HandleRichEditNotification(const void* notification);

}  // namespace lading
