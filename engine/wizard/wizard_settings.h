// The fields of SetupSettings and PageLayout that the wizard's windows read, bounded by the
// records they come from.
#pragma once

#include "platform/types.h"

namespace lading {

// u32 field at `at` of the settings; 0 when the settings do not reach that far.
u32 SettingsField(u32 at);
bool FullScreenModeSet();

// The PageLayout of `pageId`; a layout of zeros (no banner, side panel or controls, system
// colours not asked for) when the package has none for it.
const u8* PageLayoutOf(i32 pageId);

// The button bar's ControlLayout records and their count (checked by the loader).
const u8* ButtonBarControls(u32* count);
// The controls of `layout` at the count field `countAt` and the offset field `offsetAt`.
const u8* LayoutControls(const u8* layout, u32 countAt, u32 offsetAt, u32* count);

}  // namespace lading
