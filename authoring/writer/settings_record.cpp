/*
 * Serializes SetupSettings by setting fields in a zeroed fixed block and then appending the
 * variable parts in order: the button-bar controls, three texts, and each present page layout.
 * Offsets stored in the fixed block count from the start of the settings. A page layout's own
 * control offsets count from the start of that layout instead. Each control is a flat 32-byte
 * record with no count, so every control list relies on a count stored beside its offset.
 */
#include "writer/settings_record.h"

#include "formats/package_format.h"

namespace lading::writer {
namespace {

uint32_t OffsetOfText(Bytes& out, const std::string& text) {
  // An empty text appends nothing and yields offset 0, so empty and absent cannot be told apart.
  if (text.empty()) return 0;
  uint32_t at = SizeField(out.size());
  PutText(out, text);
  return at;
}

void PutPageLayout(Bytes& out, const PageLayout& page) {
  size_t start = out.size();
  PutU32(out, page.flags);
  PutU32(out, page.backgroundColour);
  PutU32(out, page.textColour);
  PutU32(out, page.editColour);
  PutU32(out, static_cast<uint32_t>(page.sidePanelWidth));
  PutU32(out, page.sidePanelColour);
  PutU32(out, page.sideBitmap);
  PutU32(out, static_cast<uint32_t>(page.bannerHeight));
  PutU32(out, page.bannerColour);
  PutU32(out, page.bannerTextColour);
  PutU32(out, page.bannerBitmap);
  PutU16(out, static_cast<uint16_t>(page.pageControls.size()));
  PutU16(out, static_cast<uint16_t>(page.bannerControls.size()));
  // These two zero words reserve the slots that the calls below patch through kPageControlsAt and
  // kBannerControlsAt once the control positions are known.
  PutU32(out, 0);
  PutU32(out, 0);
  // The fixed part of a layout is 11*4 + 2*2 + 2*4 = 56 bytes. Page controls therefore start at
  // 56, and banner controls at 56 + 32 * pageControls.size(). An empty list keeps offset 0.
  uint32_t pageAt = page.pageControls.empty() ? 0 : SizeField(out.size() - start);
  PutBytes(out, EncodeControls(page.pageControls));
  uint32_t bannerAt = page.bannerControls.empty() ? 0 : SizeField(out.size() - start);
  PutBytes(out, EncodeControls(page.bannerControls));
  SetU32(out, start + kPageControlsAt, pageAt);
  SetU32(out, start + kBannerControlsAt, bannerAt);
}

}  // namespace

Bytes EncodeControls(const std::vector<ControlLayout>& controls) {
  Bytes out;
  for (const ControlLayout& c : controls) {
    PutU16(out, c.kind);
    PutU16(out, c.id);
    PutU32(out, c.style);
    PutU32(out, c.exStyle);
    PutU32(out, c.options);
    PutU32(out, static_cast<uint32_t>(c.left));
    PutU32(out, static_cast<uint32_t>(c.top));
    PutU32(out, static_cast<uint32_t>(c.right));
    PutU32(out, static_cast<uint32_t>(c.bottom));
  }
  return out;
}

Bytes EncodeSettings(const SetupSettings& s) {
  Bytes out(kSetupSettingsFixedSize, 0);
  SetU32(out, kSettingsFlagsAt, s.flags);
  SetU32(out, kSettingsColour1At, s.colour1);
  SetU32(out, kSettingsColour2At, s.colour2);
  // Signed sizes are stored as their two's complement bits.
  SetU32(out, kSettingsFrameWidthAt, static_cast<uint32_t>(s.frameWidth));
  SetU32(out, kSettingsFrameHeightAt, static_cast<uint32_t>(s.frameHeight));
  out[kSettingsFrameFlagsAt] = s.frameFlags;
  // The 60 font bytes are copied verbatim.
  for (size_t i = 0; i < s.wizardFont.size(); ++i) out[kSettingsWizardFontAt + i] = s.wizardFont[i];
  SetU32(out, kSettingsButtonBarColourAt, s.buttonBarColour);
  SetU32(out, kSettingsButtonBarHeightAt, static_cast<uint32_t>(s.buttonBarHeight));
  // The count is always written, but the offset is set only when there are controls.
  SetU32(out, kSettingsButtonBarCountAt, SizeField(s.buttonBarControls.size()));
  if (!s.buttonBarControls.empty()) {
    SetU32(out, kSettingsButtonBarControlsAt, SizeField(out.size()));
    PutBytes(out, EncodeControls(s.buttonBarControls));
  }
  SetU32(out, kSettingsInstalledKeyRootAt, s.installedKeyRoot);
  SetU32(out, kSettingsInstalledKeyOffsetAt, OffsetOfText(out, s.installedKey));
  SetU32(out, kSettingsRequiredFileAt, OffsetOfText(out, s.requiredFile));
  SetU32(out, kSettingsDownloadLocationAt, OffsetOfText(out, s.downloadLocation));
  // Pages are indexed by PageId: page n's offset goes in slot n of the offset array, and absent
  // pages keep 0.
  for (size_t page = 0; page < s.pages.size(); ++page) {
    if (!s.pages[page]) continue;
    SetU32(out, kSettingsPageLayoutsAt + 4 * page, SizeField(out.size()));
    PutPageLayout(out, *s.pages[page]);
  }
  return out;
}

}  // namespace lading::writer
