#include "messages/progress_display.h"

#include <string.h>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "core/paths.h"
#include "messages/text_table.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr u32 kShownPathLimit = 30;

// The page's controls exist only while the progress page is the page shown; during an
// installation without pages (InstallSilently) another page, or none, is current.
void* OpenProgressPage() {
  return gState.pageId == static_cast<i32>(kProgressPage) ? gState.pageDialog : nullptr;
}

// What the progress page shows, and the file still to be shown there. Setting a control's text
// makes Windows (and Wine's static control at once) redraw it; a person cannot read more than a
// few names a second, while an installation of small files reports hundreds. The page is
// brought up to date when the message pump looks at the queue, so it never lags by more than
// one pump interval and costs nothing per file.
struct ShownProgress {
  void* page;
  u32 percent;
  bool fileWaiting;
  char file[kPathCapacity];
};
ShownProgress gShown;

constexpr i32 kSubtitleControl = 1047, kParagraphControl = 1001;

PageTextWriter gPageTextWriter;

// Texts `subtitle` and `paragraph` of the progress page's section in the banner's subtitle and
// the page's paragraph.
void ShowPhaseTexts(i32 subtitle, i32 paragraph) {
  void* page = OpenProgressPage();
  if (!page || !gPageTextWriter) return;
  if (gState.bannerPanel)
    gPageTextWriter(gState.bannerPanel, kSubtitleControl, GetText(kProgressPage, subtitle));
  gPageTextWriter(page, kParagraphControl, GetText(kProgressPage, paragraph));
}

}  // namespace

void SetProgress(u32 percent) { gState.progressPercent = percent > 100 ? 100 : percent; }

void ShowCurrentFile(const char* path) {
  if (!OpenProgressPage() || !path) return;
  CopyText(gShown.file, path, sizeof gShown.file);
  ShortenPath(gShown.file, kShownPathLimit, sizeof gShown.file);
  gShown.fileWaiting = true;
}

void ShowProgressOnPage() {
  void* page = OpenProgressPage();
  if (!page) return;
  if (page != gShown.page) {
    gShown.page = page;
    gShown.percent = ~0u;
  }
  if (gShown.percent != gState.progressPercent) {
    gShown.percent = gState.progressPercent;
    ShowPercentOnPage(page, gShown.percent);
  }
  if (gShown.fileWaiting) {
    gShown.fileWaiting = false;
    ShowFileOnPage(page, gShown.file);
  }
}

void SetPageTextWriter(PageTextWriter writer) { gPageTextWriter = writer; }

void ShowDownloadTexts() { ShowPhaseTexts(4, 5); }
void ShowFileTexts() { ShowPhaseTexts(1, 3); }

void ShortenPath(char* path, u32 limit, u32 capacity) {
  u32 n = TextLength(path);
  const char* firstSlash = FindFirst(path, '\\');
  const char* lastSlash = LastBackslash(path);
  if (n <= limit || !firstSlash) return;
  u32 f = static_cast<u32>(firstSlash - path);
  u32 l = static_cast<u32>(lastSlash - path);
  if (l < f + 4) return;
  u32 cut = f + 1;
  u32 p = f;
  for (;;) {
    if (l - p < 4 || (n - l) + p >= limit) break;
    cut = p + 1;
    const char* next = FindFirst(path + cut, '\\');
    if (!next) break;
    p = static_cast<u32>(next - path);
  }
  // The result is never longer than the path itself plus "...", and the tail moves right by
  // at most three characters; cut the tail when the buffer is full.
  u32 tail = n - l;
  if (cut + 3 + tail + 1 > capacity) tail = capacity - 1 - cut - 3;
  memmove(path + cut + 3, path + l, tail);
  memcpy(path + cut, "...", 3);
  path[cut + 3 + tail] = 0;
}

}  // namespace lading
