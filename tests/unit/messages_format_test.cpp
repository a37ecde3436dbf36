// Questions and notices, file messages and the finish page's failure report, with the texts of
// a small language record and the native message box that records what it was shown.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "messages/failure_report.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "messages/text_table.h"

namespace lading {
namespace {

// Each test runs against the shared gState with a record the fixture builds. SetUp and TearDown
// bracket every test so that pointers into the fixture's members never outlive it.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole state is copied so that TearDown can undo every change. That includes
    // currentFilePath and currentRecord, which would otherwise keep pointing into this fixture's
    // buffers after it is gone.
    saved_ = gState;
    ForgetShownMessages();
    // Formatters read the path through this pointer, so SetPath changes it without touching
    // gState. Clearing it gives an empty path to tests that never call SetPath.
    gState.currentFilePath = filePath_;
    filePath_[0] = 0;
    gState.outcomeCode = 0;
    gState.systemErrorCode = 0;
    gState.dataErrorCode = 0;
  }
  void TearDown() override {
    gState = saved_;
    ForgetShownMessages();
  }

  // Makes the given texts of sections 6 and 7 current; index i of a vector is text i.
  void UseTexts(const std::vector<std::string>& finish, const std::vector<std::string>& messages) {
    // The offset table holds one zeroed 4-byte slot per text section. Sections that are never
    // added keep a zero offset.
    record_.assign(kSectionOffsetsAt + 4 * kTextSections, 0);
    AddSection(6, finish);
    AddSection(7, messages);
    // gState points into record_, so record_ must not be changed while in use except by another
    // UseTexts, which re-points it.
    gState.currentRecord = record_.data();
    gState.currentRecordSize = static_cast<u32>(record_.size());
  }
  // Section 7 with `text` at `index` and the texts before it empty.
  void UseMessage(i32 index, const std::string& text, const std::string& report = "%s") {
    // Sizing the vector to index + 1 leaves every earlier text empty. The report defaults to a
    // bare "%s" as text 5 of section 6.
    std::vector<std::string> messages(index + 1);
    messages[index] = text;
    UseTexts({"", "", "", "", "", report}, messages);
  }
  void SetPath(const std::string& path) { strcpy(filePath_, path.c_str()); }

  char filePath_[260];

 private:
  void AddSection(u32 section, const std::vector<std::string>& texts) {
    // A section starts at the record's current end. It holds a 16-bit little-endian count, then
    // each text with its terminator. For example, {"a", ""} appends 02 00 'a' 00 00.
    WriteU32(&record_[kSectionOffsetsAt + 4 * section], static_cast<u32>(record_.size()));
    record_.push_back(static_cast<u8>(texts.size()));
    record_.push_back(static_cast<u8>(texts.size() >> 8));
    for (const std::string& t : texts) {
      record_.insert(record_.end(), t.begin(), t.end());
      record_.push_back(0);
    }
  }
  InstallState saved_;
  std::vector<u8> record_;
};

// An empty question counts as Yes. No or Cancel stops after the question, while Yes also shows a
// non-empty notice. The question and the notice are shown in different styles, and style 0 with an
// empty text means nothing was shown.
TEST_F(Messages, AskThenNotifyAsksUnlessEmptyAndNotifiesUnlessEmpty) {
  struct Case {
    const char* question;
    i32 noticeIndex;
    const char* notice;
    i32 answer;
    bool goesOn;
    u32 shown;
    const char* lastShown;
    u32 lastStyle;
  };
  const Case cases[] = {
      // An empty question counts as Yes; the notice is still shown.
      {"", 15, "Setup did not complete.", kAnswerNo, true, 1, "Setup did not complete.", 0x40},
      {"Really exit?", 15, "Setup did not complete.", kAnswerNo, false, 1, "Really exit?", 0x24},
      {"Really exit?", 15, "Setup did not complete.", kAnswerCancel, false, 1, "Really exit?", 0x24},
      {"Really exit?", 15, "Setup did not complete.", kAnswerYes, true, 2, "Setup did not complete.", 0x40},
      {"Really exit?", 15, "", kAnswerYes, true, 1, "Really exit?", 0x24},
      // Notice index 0 is the caption and means "no notice".
      {"Really exit?", 0, "Caption", kAnswerYes, true, 1, "Really exit?", 0x24},
      {"", 15, "", kAnswerNo, true, 0, "", 0},
  };
  for (const Case& c : cases) {
    // Sixteen texts make indices 14 and 15 exist. A notice index of 0 overwrites the caption text
    // instead.
    std::vector<std::string> texts(16);
    texts[14] = c.question;
    texts[c.noticeIndex] = c.notice;
    UseTexts({}, texts);
    // Cleared between cases so that the count and the last message belong to this case only.
    ForgetShownMessages();
    SetMessageAnswer(c.answer);
    EXPECT_EQ(AskThenNotify(14, c.noticeIndex), c.goesOn) << c.question << " / " << c.notice;
    EXPECT_EQ(ShownMessageCount(), c.shown) << c.question << " / " << c.notice;
    EXPECT_STREQ(LastShownMessage(), c.lastShown);
    EXPECT_EQ(LastShownStyle(), c.lastStyle);
  }
}

// Only the first %s is replaced. %d, %%, a second %s and a trailing lone % are all copied as they
// stand.
TEST_F(Messages, FileMessageReplacesOnlyTheFirstPercentS) {
  SetPath("C:\\Apps\\tool.dll");
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"Cannot open %s.", "Cannot open C:\\Apps\\tool.dll."},
      {"Insert disk %d.", "Insert disk %d."},
      {"%d of %s at 100%%", "%d of C:\\Apps\\tool.dll at 100%%"},
      {"%s or %s", "C:\\Apps\\tool.dll or %s"},
      {"Ends in %", "Ends in %"},
      {"", ""},
  };
  for (const Case& c : cases) {
    UseMessage(16, c.text);
    char buffer[kMessageCapacity];
    FormatFileMessage(buffer, 16);
    EXPECT_STREQ(buffer, c.expected) << c.text;
  }
  char buffer[kMessageCapacity];
  // Index 99 is past the 17 texts of section 7, so the result is an empty string.
  FormatFileMessage(buffer, 99);
  EXPECT_STREQ(buffer, "") << "a message the package does not have";
}

TEST_F(Messages, NumberReplacesOnlyTheFirstPercentD) {
  struct Case { const char* format; i32 value; u32 capacity; const char* expected; };
  // In the capacity-8 case, "2147483647 MB" is cut to seven characters plus the terminator, giving
  // "2147483".
  const Case cases[] = {
      {"%d MB", 120, 64, "120 MB"},
      {"Insert disk %d and %d.", 2, 64, "Insert disk 2 and %d."},
      {"%s: %d%%", -7, 64, "%s: -7%%"},
      {"No number", 5, 64, "No number"},
      {"%d MB", 2147483647, 8, "2147483"},  // cut inside its buffer
      {"", 1, 64, ""},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.capacity, 'x');
    FormatWithNumber(buffer.data(), c.capacity, c.format, c.value);
    EXPECT_STREQ(buffer.data(), c.expected) << c.format;
  }
}

TEST_F(Messages, FileMessageStaysInsideItsBuffer) {
  SetPath(std::string(259, 'p'));
  // 900 + 123 = 1023 characters fill the buffer. The path is cut to 123 characters and the
  // trailing b's are dropped.
  UseMessage(16, std::string(900, 'a') + "%s" + std::string(900, 'b'));
  // Exactly the documented room, so that AddressSanitizer sees any write beyond it.
  std::vector<char> buffer(kMessageCapacity, 'x');
  FormatFileMessage(buffer.data(), 16);
  std::string result(buffer.data());
  EXPECT_EQ(result.size(), kMessageCapacity - 1);
  EXPECT_EQ(result, std::string(900, 'a') + std::string(123, 'p'));
}

// The report of each outcome: the reason in the upper half, the final text in the lower.
TEST_F(Messages, FailureReportComposesTheReasonOfEachOutcome) {
  struct Case {
    i32 outcome;
    const char* path;
    u32 dataErrorCode;
    const char* message;  // text `outcome` of section 7
    const char* report;   // text 6.5
    const char* reason;
    const char* finalText;
  };
  // Outcome 15 uses its message alone as the final text. Outcome 1000 builds "path: system error
  // N", using the error code set below. Outcome 31 prefixes the path and ": " when there is a
  // path, fills the message's %s, and appends an uppercase hex code of at least four digits. Other
  // outcomes use their file message. The report's first %s takes the reason, a report without %s
  // is used as it is, and an empty report gives empty text.
  const Case cases[] = {
      {15, "C:\\a.dll", 0, "Setup did not complete.", "Failed: %s", "", "Setup did not complete."},
      {1000, "C:\\a.dll", 0, "", "Failed: %s!", "C:\\a.dll: system error 5",
       "Failed: C:\\a.dll: system error 5!"},
      {1000, "", 0, "", "%s", ": system error 5", ": system error 5"},
      {31, "", 0x1A, "Invalid data.", "%s", "Invalid data. (error 001A)",
       "Invalid data. (error 001A)"},
      {31, "C:\\a.dll", 0x11FD3, "Invalid data.", "%s", "C:\\a.dll: Invalid data. (error 11FD3)",
       "C:\\a.dll: Invalid data. (error 11FD3)"},
      {31, "C:\\a.dll", 0, "Bad %s.", "%s", "C:\\a.dll: Bad C:\\a.dll.", "C:\\a.dll: Bad C:\\a.dll."},
      {16, "C:\\a.dll", 7, "Cannot open %s.", "Setup failed: %s", "Cannot open C:\\a.dll.",
       "Setup failed: Cannot open C:\\a.dll."},
      {20, "C:\\a.dll", 0, "Disk full.", "No %s here", "Disk full.", "No Disk full. here"},
      {20, "", 0, "Disk full.", "Setup failed.", "Disk full.", "Setup failed."},
      {20, "", 0, "Disk full.", "", "Disk full.", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages(36);
    // Outcome 1000 has no text of its own, so nothing is stored for it.
    if (c.outcome < 36) messages[c.outcome] = c.message;
    UseTexts({"", "", "", "", "", c.report}, messages);
    SetPath(c.path);
    gState.outcomeCode = c.outcome;
    gState.systemErrorCode = 5;
    gState.dataErrorCode = c.dataErrorCode;
    char buffer[kFailureReportSize];
    const char* finalText = ComposeFailureReport(buffer);
    // Both halves live in the caller's buffer: the final text at its start, the reason at
    // kFailureReasonAt.
    EXPECT_EQ(finalText, buffer);
    EXPECT_STREQ(buffer + kFailureReasonAt, c.reason) << "outcome " << c.outcome;
    EXPECT_STREQ(finalText, c.finalText) << "outcome " << c.outcome;
  }
}

TEST_F(Messages, FailureReportCutsALongReasonInsideEachHalf) {
  SetPath(std::string(259, 'p'));
  gState.dataErrorCode = 0x1A;
  std::vector<std::string> messages(36);
  messages[31] = std::string(1000, 'm') + " %s";
  UseTexts({"", "", "", "", "", std::string(600, 'r') + "%s" + std::string(600, 's')}, messages);
  // For 1000 and 15 only the bounds are checked.
  for (i32 outcome : {31, 1000, 15}) {
    gState.outcomeCode = outcome;
    std::vector<char> buffer(kFailureReportSize, 'x');  // exact size for AddressSanitizer
    ComposeFailureReport(buffer.data());
    std::string finalText(buffer.data());
    std::string reason(buffer.data() + kFailureReasonAt);
    EXPECT_LT(finalText.size(), kFailureReasonAt) << outcome;
    EXPECT_LT(reason.size(), kFailureReportSize - kFailureReasonAt) << outcome;
    if (outcome == 31) {
      // The reason is 259 + 2 + 762 = 1023 characters. The rest of the message, its %s and the
      // error code suffix do not fit.
      EXPECT_EQ(reason, std::string(259, 'p') + ": " + std::string(762, 'm'));
      // 600 + 423 = 1023 characters, so the reason is cut to fill the upper half and the 600
      // trailing s's are lost.
      EXPECT_EQ(finalText, std::string(600, 'r') + reason.substr(0, 423));
    }
  }
}

}  // namespace
}  // namespace lading
