// Stand-ins for pieces that other parts of the engine provide, so that the package code links
// and is tested on its own. Each is weak and gives way to the real definition once linked.
#include "ui/messages.h"
#include "ui/text_table.h"

namespace lading {

// The message helpers' AskThenNotify, with the same rules.
__attribute__((weak)) bool AskThenNotify(i32 questionIndex, i32 noticeIndex) {
  const char* question = GetText(7, questionIndex);
  if (*question && ShowMessage(question, kQuestionStyle) != kAnswerYes) return false;
  const char* notice = noticeIndex ? GetText(7, noticeIndex) : "";
  if (*notice) ShowMessage(notice, kNoticeStyle);
  return true;
}

}  // namespace lading
