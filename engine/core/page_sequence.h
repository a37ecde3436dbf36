// The current language's pageSequence and the requests that move the page loop within it.
// Kept below the installation so that the end of an installation can move the wizard to the
// finish page without knowing the wizard.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u8 kNoPage = 0xFF;  // ends a pageSequence; also "not found"
constexpr u16 kFinishPage = 6;
constexpr u16 kProgressPage = 5;

// PageResult values.
constexpr i32 kPageUndecided = 0;
constexpr i32 kPageNext = 1;
constexpr i32 kPageEnd = 2;
constexpr i32 kPageBack = 1045;

// The PageId at `position` of the current language's sequence; kNoPage past its end, before
// its start and when no language is selected.
u8 PageAtPosition(i32 position);

// Makes the page loop continue at the first `pageId` of the sequence: the position moves just
// before it and the shown page ends as if Next was pressed. Returns kNoPage and changes nothing
// when the sequence has no such page, else the index found.
u8 GoToPage(u16 pageId);

}  // namespace lading
