// Stand-ins that let the package code link into the Windows tests on its own. Weak symbols do
// not resolve references from archive members in mingw's PE linker, so these are ordinary
// definitions: drop each once the real one is linked in.
#include <stdlib.h>

#include "ui/messages.h"
#include "ui/text_table.h"

namespace lading {

// The message helpers' AskThenNotify, with the same rules.
bool AskThenNotify(i32 questionIndex, i32 noticeIndex) {
  const char* question = GetText(7, questionIndex);
  if (*question && ShowMessage(question, kQuestionStyle) != kAnswerYes) return false;
  const char* notice = noticeIndex ? GetText(7, noticeIndex) : "";
  if (*notice) ShowMessage(notice, kNoticeStyle);
  return true;
}

}  // namespace lading

// The mingw libbz2 holds only the decoder; the engine drops the encoder entry points of
// bzlib.c with section garbage collection, which the test program's link does not do. These
// tests never compress with bzip2 on Windows.
extern "C" void BZ2_compressBlock(void*, unsigned char) { abort(); }
