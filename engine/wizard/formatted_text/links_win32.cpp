#include <windows.h>
#include <richedit.h>

#include "install/integration/run_programs.h"
#include "platform/text.h"
#include "wizard/formatted_text/link_target.h"
#include "wizard/formatted_text/links.h"

namespace lading {
namespace {

// The notifications come from the rich edit classes of both versions ("RichEdit20A",
// "RICHEDIT"), told apart from other controls by the first 8 characters of the class name.
bool FromRichEdit(HWND control) {
  char name[16];
  return GetClassNameA(control, name, sizeof name) && StartsWithNoCase(name, "RichEdit");
}

// Opens `target` as a document; `hint` (".txt", ".htm") names the kind of document for the
// fall-back to the command registered for an extension when the shell cannot open it.
void OpenLinkDocument(HWND, const char* target, const char* hint) {
  OpenDocument(target, hint ? hint : "");
}

// The link's target from the control's link table, or else the link's own text (an address
// RichEdit 2.0 detected by itself, or a link tag with an empty target).
void OpenLink(HWND control, const CHARRANGE& link) {
  char target[kLinkTargetCapacity];
  if (const char* stored = FindLinkTarget(control, static_cast<u32>(link.cpMin))) {
    if (!ExpandLinkTarget(target, stored)) return;
  } else {
    // A link text longer than the buffer is not opened: a cut address is another one.
    if (link.cpMin < 0 || link.cpMax <= link.cpMin ||
        link.cpMax - link.cpMin >= static_cast<LONG>(kLinkTargetCapacity))
      return;
    TEXTRANGEA range = {link, target};
    target[0] = 0;
    SendMessageA(control, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    if (!target[0]) return;
  }
  OpenLinkDocument(GetParent(control), target, DocumentExtensionHint(target));
}

}  // namespace

i32 HandleRichEditNotification(const void* notification) {
  const NMHDR* header = static_cast<const NMHDR*>(notification);
  if (!header || !header->hwndFrom || !FromRichEdit(header->hwndFrom)) return FALSE;
  HWND control = header->hwndFrom;
  if (header->code == EN_SELCHANGE) {
    SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(control, EM_HIDESELECTION, TRUE, 0);
  } else if (header->code == EN_LINK) {
    const ENLINK* link = static_cast<const ENLINK*>(notification);
    if (link->msg == WM_LBUTTONUP) OpenLink(control, link->chrg);
  }
  return FALSE;
}

}  // namespace lading
