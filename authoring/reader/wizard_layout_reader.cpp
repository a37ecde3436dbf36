/*
 * Decodes a settings record into a WizardLayout. It reads the fixed fields at known offsets, then
 * the button bar's controls, then each page whose layout offset is nonzero. A page's control lists
 * sit at offsets relative to that page's layout. U32 and U16 throw ReadError when a field would
 * run past the record. ReadControls checks a list's whole extent before reading any of it, so a
 * damaged offset or count yields an error naming the part. ReadPageBitmaps checks its table of
 * bitmap offsets the same way.
 */
#include "reader/wizard_layout_reader.h"

#include "formats/package_format.h"

namespace lading::reader {
namespace {

uint32_t U32(const Bytes& b, uint64_t at) {
  // at is 64-bit, so at + 4 cannot wrap for any offset built from u32 fields of the record.
  if (at + 4 > b.size()) throw ReadError("settings: a field runs past the record");
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const Bytes& b, uint64_t at) {
  if (at + 2 > b.size()) throw ReadError("settings: a field runs past the record");
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

std::vector<ControlInfo> ReadControls(const Bytes& b, uint64_t at, uint32_t count, const std::string& what) {
  std::vector<ControlInfo> out;
  // A zero count returns before the extent check, so its offset is never examined, however large.
  if (count == 0) return out;
  // count is widened before multiplying so that, for example, 0xFFFFFFFF controls cannot wrap to a
  // small product and pass.
  if (at + static_cast<uint64_t>(count) * kControlLayoutSize > b.size())
    throw ReadError("settings: the controls of " + what + " run past the record");
  for (uint32_t i = 0; i < count; ++i, at += kControlLayoutSize) {
    ControlInfo c;
    c.kind = U16(b, at + kControlKindAt);
    c.id = U16(b, at + kControlIdAt);
    c.style = U32(b, at + kControlStyleAt);
    c.exStyle = U32(b, at + kControlExStyleAt);
    c.options = U32(b, at + kControlOptionsAt);
    c.left = static_cast<int32_t>(U32(b, at + kControlLeftAt));
    c.top = static_cast<int32_t>(U32(b, at + kControlTopAt));
    c.right = static_cast<int32_t>(U32(b, at + kControlRightAt));
    c.bottom = static_cast<int32_t>(U32(b, at + kControlBottomAt));
    out.push_back(c);
  }
  return out;
}

}  // namespace

WizardLayout ReadWizardLayout(const Bytes& b) {
  // Refuses a record shorter than the fixed part before reading any field.
  if (b.size() < kSetupSettingsFixedSize) throw ReadError("settings: the record is too short");
  WizardLayout w;
  w.flags = U32(b, kSettingsFlagsAt);
  w.backgroundColour = U32(b, kSettingsColour1At);
  w.backgroundGradientColour = U32(b, kSettingsColour2At);
  w.frameWidth = static_cast<int32_t>(U32(b, kSettingsFrameWidthAt));
  w.frameHeight = static_cast<int32_t>(U32(b, kSettingsFrameHeightAt));
  w.frameFlags = b[kSettingsFrameFlagsAt];
  w.fontHeight = static_cast<int32_t>(U32(b, kSettingsWizardFontAt));
  // The font fields sit at fixed distances from kSettingsWizardFontAt: height at +0, weight at
  // +16, face name at +28.
  w.fontWeight = static_cast<int32_t>(U32(b, kSettingsWizardFontAt + 16));
  constexpr uint32_t kFaceAt = kSettingsWizardFontAt + 28, kFaceSize = 32;
  // The face takes up to 32 bytes, ending at the first NUL, or after all 32 when none appears.
  for (uint32_t i = 0; i < kFaceSize && b[kFaceAt + i]; ++i) w.fontFace += static_cast<char>(b[kFaceAt + i]);
  w.buttonBarColour = U32(b, kSettingsButtonBarColourAt);
  w.buttonBarHeight = static_cast<int32_t>(U32(b, kSettingsButtonBarHeightAt));
  // The button bar's control offset counts from the start of the record, unlike the page lists
  // below.
  w.buttonBar = ReadControls(b, U32(b, kSettingsButtonBarControlsAt), U32(b, kSettingsButtonBarCountAt),
                             "the button bar");
  for (uint32_t page = 0; page < kPageCount; ++page) {
    uint64_t at = U32(b, kSettingsPageLayoutsAt + 4 * page);
    // An offset of 0 means the page has no layout. pages keeps only those that have one, in page
    // id order, so pageId rather than position identifies a page.
    if (at == 0) continue;
    std::string what = "page " + std::to_string(page);
    // Checks the page's fixed layout block as a whole; its control lists are checked separately by
    // ReadControls.
    if (at + kPageLayoutSize > b.size()) throw ReadError("settings: the layout of " + what + " runs past the record");
    PageLayoutInfo p;
    p.pageId = static_cast<int>(page);
    p.flags = U32(b, at + kPageLayoutFlagsAt);
    p.backgroundColour = U32(b, at + kPageBackgroundColourAt);
    p.textColour = U32(b, at + kPageTextColourAt);
    p.editColour = U32(b, at + kPageEditColourAt);
    p.sidePanelWidth = static_cast<int32_t>(U32(b, at + kSidePanelWidthAt));
    p.sidePanelColour = U32(b, at + kSidePanelColourAt);
    p.sideBitmap = U32(b, at + kSideBitmapAt);
    p.bannerHeight = static_cast<int32_t>(U32(b, at + kBannerHeightAt));
    p.bannerColour = U32(b, at + kBannerColourAt);
    p.bannerTextColour = U32(b, at + kBannerTextColourAt);
    p.bannerBitmap = U32(b, at + kBannerBitmapAt);
    // Page and banner control offsets are added to the page layout's own offset, and their counts
    // are 16-bit.
    p.pageControls = ReadControls(b, at + U32(b, at + kPageControlsAt), U16(b, at + kPageControlCountAt), what);
    p.bannerControls =
        ReadControls(b, at + U32(b, at + kBannerControlsAt), U16(b, at + kBannerControlCountAt), what + "'s banner");
    w.pages.push_back(p);
  }
  return w;
}

std::vector<BitmapInfo> ReadPageBitmaps(const Bytes& record) {
  std::vector<BitmapInfo> out;
  if (record.empty()) return out;
  uint32_t count = U32(record, kPageBitmapCountAt);
  // Checks the count against how many offsets the rest of the record can hold, dividing rather
  // than multiplying so the test cannot overflow.
  if (count > (record.size() - kPageBitmapOffsetsAt) / 4) throw ReadError("page bitmaps: the count is too large");
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t at = U32(record, kPageBitmapOffsetsAt + 4 * i);
    // Each bitmap needs 40 bytes from its offset, the size of a Windows BITMAPINFOHEADER; width,
    // height and bit count are read at +4, +8 and +14.
    if (at + 40 > record.size()) throw ReadError("page bitmaps: bitmap " + std::to_string(i + 1) + " lies outside");
    out.push_back({static_cast<int32_t>(U32(record, at + 4)), static_cast<int32_t>(U32(record, at + 8)),
                   U16(record, at + 14)});
  }
  return out;
}

std::string ControlKindName(uint16_t kind) {
  switch (kind) {
    case StaticTextControl: return "static text";
    case EditControl: return "edit box";
    case PushButtonControl: return "push button";
    case CheckBoxControl: return "check box";
    case RadioButtonControl: return "radio button";
    case GroupBoxControl: return "group box";
    case ProgressBarControl: return "progress bar";
    case FormattedTextControl: return "formatted text";
    // Kinds not listed are named by their number and marked as skipped.
    default: return "kind " + std::to_string(kind) + " (skipped)";
  }
}

}  // namespace lading::reader
