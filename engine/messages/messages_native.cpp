// Native builds have no user to ask: a shown message is recorded for the tests, and the
// answer is the one they set (OK by default).
#include "messages/messages.h"
#include "messages/messages_native.h"

#include "platform/text.h"

namespace lading {
namespace {
char gLastMessage[1024];
u32 gLastStyle;
u32 gMessageCount;
i32 gNextAnswer = kAnswerOk;
}  // namespace

i32 ShowMessageBox(const char* text, u32 style) {
  CopyText(gLastMessage, text, sizeof gLastMessage);
  gLastStyle = style;
  ++gMessageCount;
  return gNextAnswer;
}

const char* LastShownMessage() { return gLastMessage; }
u32 LastShownStyle() { return gLastStyle; }
u32 ShownMessageCount() { return gMessageCount; }
void SetMessageAnswer(i32 answer) { gNextAnswer = answer; }
void ForgetShownMessages() {
  gLastMessage[0] = 0;
  gLastStyle = 0;
  gMessageCount = 0;
  gNextAnswer = kAnswerOk;
}

}  // namespace lading
