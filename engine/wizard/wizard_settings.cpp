/*
 * Reads the fields of the loaded settings record and of the page layouts for the wizard. When a
 * record is absent or too short it falls back to 0 or to a built-in layout.
 */
#include "wizard/wizard_settings.h"

#include "core/install_state.h"
#include "formats/package_format.h"

namespace lading {
namespace {

// The layout of a page the package describes no layout for: colours 0 would be black, so
// every colour field asks for the system's colour.
const u8* EmptyLayout() {
  // Built on first use. Static storage starts zeroed, so only the six colour fields differ from 0.
  static u8 layout[kPageLayoutSize];
  static bool filled;
  if (!filled) {
    const u32 colours[] = {kPageBackgroundColourAt, kPageTextColourAt, kPageEditColourAt,
                           kSidePanelColourAt, kBannerColourAt, kBannerTextColourAt};
    for (u32 at : colours) WriteU32(layout + at, 0xFFFFFFFF);
    filled = true;
  }
  return layout;
}

}  // namespace

u32 SettingsField(u32 at) {
  // For example, with settingsSize 100 the field at 96 is read (96 + 4 <= 100), while the field at
  // 100 yields 0.
  if (!gState.settings || at + 4 > gState.settingsSize) return 0;
  return ReadU32(gState.settings + at);
}

bool FullScreenModeSet() { return (SettingsField(kSettingsFlagsAt) & FullScreenMode) != 0; }

const u8* PageLayoutOf(i32 pageId) {
  // Out-of-range ids and pages with no layout share the one default layout.
  if (pageId < 0 || pageId >= static_cast<i32>(kPageCount) || !gState.pageLayouts[pageId])
    return EmptyLayout();
  return gState.pageLayouts[pageId];
}

const u8* ButtonBarControls(u32* count) {
  *count = SettingsField(kSettingsButtonBarCountAt);
  // With a count of 0 the offset field is never followed, and callers get nullptr.
  if (*count == 0) return nullptr;
  return gState.settings + SettingsField(kSettingsButtonBarControlsAt);
}

const u8* LayoutControls(const u8* layout, u32 countAt, u32 offsetAt, u32* count) {
  *count = ReadU16(layout + countAt);
  // A layout with no controls returns nullptr without reading its offset field.
  if (*count == 0) return nullptr;
  return layout + ReadU32(layout + offsetAt);
}

}  // namespace lading
