#pragma once

#include "platform/types.h"

namespace lading {

constexpr u16 kFinishPage = 6;

// Makes the page loop continue at the first page `pageId` of the sequence; 0xFF when the
// sequence has no such page (nothing changes then).
u8 GoToPage(u16 pageId);

}  // namespace lading
