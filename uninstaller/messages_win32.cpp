// The uninstaller's question and notices. Their texts come from the texts section that the
// authoring tool writes in the product's language; an empty text switches its message off.
// Only when the uninstall data has no texts section at all (or could not be read) does the
// uninstaller fall back on English texts of its own.
#include <windows.h>

#include "platform/memory.h"
#include "platform/text.h"
#include "record_paths.h"
#include "uninstall_run.h"

namespace lading {
namespace {

const char* const kEnglishTexts[kUninstallTextCount] = {
    "Uninstall",
    "Do you want to remove this program and all of its components?",
    "The program was removed.",
    "Some files are in use. They will be removed when Windows restarts.",
    "The uninstall information is damaged or missing. Nothing was removed.",
};

constexpr int kNotShown = -1;

// A terminated copy of text `index` (the caller releases it); null when there is no memory.
char* TextCopy(const UninstallRun& run, u32 index) {
  bool found = false;
  CountedText text = GetUninstallText(run.log, index, &found);
  if (!found) text = CountedText{kEnglishTexts[index], TextLength(kEnglishTexts[index])};
  char* copy = static_cast<char*>(Allocate(text.length + 1));
  if (copy && !CopyCounted(copy, text, text.length + 1)) Release(copy);
  return copy;
}

// The message box's answer; kNotShown when the text is empty, 0 when it could not be shown.
int Show(const UninstallRun& run, u32 index, UINT style) {
  char* text = TextCopy(run, index);
  char* caption = TextCopy(run, kTextCaption);
  int answer = 0;
  if (text && !text[0]) {
    answer = kNotShown;
  } else if (text && caption) {
    answer = MessageBoxA(nullptr, text, caption, style | MB_SETFOREGROUND);
  }
  Release(caption);
  Release(text);
  return answer;
}

// The texts section has no place for these, so they are the uninstaller's own, in English;
// the folder is named so that the user sees where the files would be deleted.
const char kUnconfirmedPlaceQuestion[] =
    "No registration of the program confirms that it was installed in this folder:\r\n\r\n";
const char kUnconfirmedPlaceAsk[] = "\r\n\r\nRemove the program's files from this folder?";
const char kElsewhereNotice[] =
    "This uninstaller is not the one that the program registered (it may be a copy of it). "
    "Nothing was removed.";

}  // namespace

bool ConfirmRemovalHere(const UninstallRun& run) {
  char text[sizeof kUnconfirmedPlaceQuestion + kPathCapacity + sizeof kUnconfirmedPlaceAsk];
  CopyText(text, kUnconfirmedPlaceQuestion, sizeof text);
  AppendText(text, run.ownFolder, sizeof text);
  AppendText(text, kUnconfirmedPlaceAsk, sizeof text);
  char* caption = TextCopy(run, kTextCaption);
  int answer = caption ? MessageBoxA(nullptr, text, caption,
                                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND)
                       : 0;
  Release(caption);
  return answer == IDYES;
}

void ShowNotRegisteredHere(const UninstallRun& run) {
  char* caption = TextCopy(run, kTextCaption);
  if (caption) MessageBoxA(nullptr, kElsewhereNotice, caption, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
  Release(caption);
}

bool ConfirmRemoval(const UninstallRun& run) {
  int answer = Show(run, kTextQuestion, MB_YESNO | MB_ICONQUESTION);
  // A box that could not be shown (0) is no consent.
  return answer == kNotShown || answer == IDYES;
}

void ShowNotice(const UninstallRun& run, u32 textIndex) {
  UINT icon = textIndex == kTextDamaged ? MB_ICONSTOP : MB_ICONINFORMATION;
  Show(run, textIndex, MB_OK | icon);
}

}  // namespace lading
