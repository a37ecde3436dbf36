#include <windows.h>
#include <richedit.h>

#include "core/install_state.h"
#include "formats/package_format.h"
#include "platform/text.h"
#include "wizard/controls.h"
#include "wizard/formatted_text/formatted_text.h"
#include "wizard/formatted_text/links.h"
#include "wizard/formatted_text/markup.h"
#include "wizard/wizard_settings.h"

namespace lading {
namespace {

static_assert(sizeof(CHARFORMATA) == 60, "the CHARFORMATA of RichEdit 1.0 and 2.0");
static_assert(CFM_COLOR == kColourMask && CFM_SIZE == kSizeMask && CFM_LINK == 0x20 &&
                  CFE_BOLD == 0x1 && CFE_STRIKEOUT == 0x8,
              "the markup's effect bits are rich edit's");

bool IsRichEdit(HWND control) {
  char name[16];
  if (!GetClassNameA(control, name, sizeof name)) return false;
  return EqualNoCase(name, "RichEdit20A") || EqualNoCase(name, "RICHEDIT");
}

// Text without a colour of its own takes the colour of the panel it is on: the banner's text
// colour or the page's, where the layout gives one.
u32 DefaultColour(HWND control) {
  HWND parent = GetParent(control);
  const u8* layout = PageLayoutOf(gState.pageId);
  if (parent && parent == gState.bannerPanel) return ReadU32(layout + kBannerTextColourAt);
  if (parent && parent == gState.pageDialog) return ReadU32(layout + kPageTextColourAt);
  return kNoColour;
}

void FormatRange(HWND control, u32 start, u32 end, MarkupEffect effect, u32 height) {
  CHARRANGE range = {static_cast<LONG>(start), static_cast<LONG>(end)};
  SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMATA format = {};
  format.cbSize = sizeof format;
  format.dwMask = effect.mask;
  if (effect.mask == kColourMask)
    format.crTextColor = effect.colour;
  else if (effect.mask == kSizeMask)
    format.yHeight = static_cast<LONG>(height);
  else
    format.dwEffects = effect.mask;
  SendMessageA(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void ApplyRuns(HWND control, const ParsedMarkup& parsed) {
  u32 colour = DefaultColour(control);
  if (parsed.runCount == 0 && colour == kNoColour) return;
  // Each selection below would reach the page as EN_SELCHANGE, whose answer removes it.
  LRESULT mask = SendMessageA(control, EM_GETEVENTMASK, 0, 0);
  bool quieted = (mask & ENM_SELCHANGE) != 0;
  if (quieted) SendMessageA(control, EM_SETEVENTMASK, 0, mask & ~ENM_SELCHANGE);
  if (colour != kNoColour) FormatRange(control, 0, 0x7FFFFFFF, {kColourMask, colour}, 0);
  for (u32 i = 0; i < parsed.runCount; ++i) {
    const MarkupRun& run = parsed.runs[i];
    FormatRange(control, run.start, run.end, EffectOf(run.kind), run.sizeNumber * kTwipsPerPoint);
  }
  if (quieted) SendMessageA(control, EM_SETEVENTMASK, 0, mask);
  SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

// A read-only text that cannot scroll is a label: disabled, it takes no focus or clicks, and
// the control's own window procedure still paints it in its normal colours.
bool IsLabel(HWND control) {
  LONG style = GetWindowLongA(control, GWL_STYLE);
  return (style & ES_READONLY) &&
         !(style & (WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL));
}

}  // namespace

void SetFormattedText(void* window, const char* text) {
  HWND control = static_cast<HWND>(window);
  if (!control) return;
  if (!text) text = "";
  u32 length = TextLength(text);
  ParsedMarkup parsed;
  if (!AllocateParsedMarkup(&parsed, length)) {
    SetWindowTextA(control, text);  // short of memory: the words with their tags
    return;
  }
  ParseMarkup(text, length, &parsed);
  bool rich = IsRichEdit(control);
  // A rich edit control takes at most 32,767 characters unless told otherwise, and cuts a
  // longer WM_SETTEXT there: a licence is shown whole.
  if (rich) SendMessageA(control, EM_EXLIMITTEXT, 0, length + 1);
  SetWindowTextA(control, parsed.plain);
  if (rich) {
    ApplyRuns(control, parsed);
    if (parsed.linkCount != 0) {
      RegisterLinkTable(control, parsed.links);
      parsed.links = nullptr;
      EnableWindow(control, TRUE);
    } else if (IsLabel(control)) {
      EnableWindow(control, FALSE);
    }
  }
  ReleaseParsedMarkup(&parsed);
}

}  // namespace lading
