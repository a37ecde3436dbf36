// The page loop over page sequences, with a page procedure that presses buttons from a script
// and records what it was shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "core/page_sequence.h"
#include "messages/messages.h"
#include "messages/messages_native.h"
#include "wizard/page_loop.h"
#include "writer/language_record.h"

namespace {

using lading::gState;

// Shared between the fixture and the two loop steps: presses are consumed in order through next,
// and shown gains the page id plus "+" when Back is enabled or "-" when it is not, so {0, 3, 4}
// walked forward reads "0-3+4+".
struct Script {
  std::vector<lading::i32> presses;  // PageResult per page shown, in order
  size_t next = 0;
  std::string shown;                 // "id(back?)" per page, e.g. "0-5+6+"
  // Left empty unless RecordInstall ran, which copies shown at that moment, so it lists exactly
  // the pages seen before the install step.
  std::string installedBefore;       // pages shown before InstallSilently ran
  lading::i32 goToPageFromInstall = -1;
};
// A global because ScriptedPage and RecordInstall are plain functions given to the loop with no
// context argument; Run sets it for one loop and clears it afterwards.
Script* gScript;

lading::i32 ScriptedPage(lading::u16 page) {
  // Back enabled as the page's start would leave it.
  bool back = (lading::CompleteButtonMask(lading::kBackButtonBit) & lading::kBackButtonBit) != 0;
  gScript->shown += std::to_string(page) + (back ? "+" : "-");
  // The loop must store the page in gState.pageId before calling the page procedure.
  EXPECT_EQ(gState.pageId, page);
  // Running out of presses ends the loop, so next after a run counts the presses the loop actually
  // used.
  if (gScript->next >= gScript->presses.size()) return lading::kPageEnd;
  return gScript->presses[gScript->next++];
}

// Used as the loop's install step; it snapshots the pages shown so far, then sends the loop to the
// finish page.
void RecordInstall() {
  gScript->installedBefore = gScript->shown;
  // The end of an installation moves the loop to the finish page, as FinishInstallation does.
  lading::GoToPage(lading::kFinishPage);
}

class PageLoopTest : public ::testing::Test {
 protected:
  // Resets the global state and points it at a freshly encoded record; bytes_ is a member so the
  // buffer that gState.currentRecord points into lives as long as the test.
  void Use(const std::vector<uint8_t>& sequence, uint32_t wizardFlags = 0) {
    lading::ResetInstallState(&gState);
    lading::writer::LanguageRecord record;
    record.pageSequence = sequence;
    record.wizardFlags = wizardFlags;
    bytes_ = lading::writer::EncodeLanguageRecord(record);
    gState.currentRecord = bytes_.data();
    gState.currentRecordSize = static_cast<lading::u32>(bytes_.size());
  }
  // The Script is local, so gScript is cleared before returning; otherwise it would point at a
  // dead object.
  Script Run(std::vector<lading::i32> presses) {
    Script script;
    script.presses = std::move(presses);
    gScript = &script;
    lading::PageLoopSteps steps = {ScriptedPage, RecordInstall};
    lading::RunPageLoop(steps);
    gScript = nullptr;
    return script;
  }
  lading::writer::Bytes bytes_;
};

// Short names keep the press scripts in the case tables readable.
constexpr lading::i32 N = lading::kPageNext, B = lading::kPageBack, E = lading::kPageEnd;

TEST_F(PageLoopTest, NextAndBackWalkTheSequence) {
  struct Case {
    const char* name;
    std::vector<uint8_t> sequence;
    std::vector<lading::i32> presses;
    const char* shown;
  } cases[] = {
      {"first page has no Back; Next on the last page ends", {0, 3, 4}, {N, N, N}, "0-3+4+"},
      {"Back returns to position 0", {0, 3, 4}, {N, B, N, N, N}, "0-3+0-3+4+"},
      {"Back on the first page stays there", {0, 3}, {B, N, N}, "0-0-3+"},
      {"End on any page ends", {0, 3, 4}, {N, E}, "0-3+"},
      {"an empty sequence shows nothing", {}, {}, ""},
      {"a full sequence of 14 pages", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3},
       std::vector<lading::i32>(14, N), "0-1+2+3+4+0+1+2+3+4+0+1+2+3+"},
  };
  for (const Case& c : cases) {
    Use(c.sequence);
    EXPECT_EQ(Run(c.presses).shown, c.shown) << c.name;
    // After the loop ends, in every case, pageId is back to -1.
    EXPECT_EQ(gState.pageId, -1) << c.name;
  }
}

// With forcedPage 4, only page 4 is shown, at position 0 and so without Back; next == 1 shows that
// a single Next ended the loop and the second press went unused.
TEST_F(PageLoopTest, AForcedPageIsShownAloneAndEndsWithoutAQuestion) {
  Use({0, 3, 4});
  gState.forcedPage = 4;
  Script s = Run({N, N});
  EXPECT_EQ(s.shown, "4-");  // position 0: no Back
  EXPECT_EQ(s.next, 1u);
  EXPECT_EQ(gState.pageId, -1);
}

// With flag 0x20 and {0, 4, 6}, the install step runs after Next on page 4 and before page 6, so
// installedBefore is "0-4+"; when the sequence holds page 5, the loop does not call the step, and
// a nonzero outcome code stops it too.
TEST_F(PageLoopTest, WithoutAProgressPageTheInstallationRunsBeforeTheFinishPageWhenAskedFor) {
  struct Case {
    const char* name;
    std::vector<uint8_t> sequence;
    uint32_t flags;
    lading::i32 outcome;
    const char* installedBefore;  // "" = never installed
    const char* shown;
  } cases[] = {
      {"flag 0x20, no progress page", {0, 4, 6}, 0x20, 0, "0-4+", "0-4+6+"},
      {"without 0x20 nothing is installed", {0, 4, 6}, 0, 0, "", "0-4+6+"},
      {"from the progress page the installation has run", {0, 5, 6}, 0x20, 0, "", "0-5+6+"},
      {"a failed outcome installs nothing", {0, 4, 6}, 0x20, 15, "", "0-4+6+"},
  };
  for (const Case& c : cases) {
    Use(c.sequence, c.flags);
    gState.outcomeCode = c.outcome;
    // Four Nexts are more than any of these sequences needs; the spare presses are not used.
    Script s = Run({N, N, N, N});
    EXPECT_EQ(s.installedBefore, c.installedBefore) << c.name;
    EXPECT_EQ(s.shown, c.shown) << c.name;
  }
}

// The record carries texts at entries 14 and 15 of section 7; Cancel answered Yes shows two boxes,
// while No shows one and leaves pageResult at 0.
TEST_F(PageLoopTest, ButtonBarCommandsEndThePageOrAskFirst) {
  lading::writer::LanguageRecord record;
  lading::writer::TextSection messages(16);
  messages[14] = "Cancel the setup?";
  messages[15] = "Setup was cancelled.";
  record.sections[7] = messages;
  record.pageSequence = {0, 3};
  struct Case {
    const char* name;
    lading::i32 command;
    bool forced;
    lading::i32 answer;     // to the question, when one is asked
    lading::i32 result;     // PageResult after the command
    bool aborted;
    lading::u32 boxes;      // message boxes shown
  } cases[] = {
      {"Next", 1, false, 0, lading::kPageNext, false, 0},
      {"Back", 1045, false, 0, lading::kPageBack, false, 0},
      {"Cancel answered No keeps the page", 2, false, lading::kAnswerNo, 0, false, 1},
      {"Cancel answered Yes ends and aborts", 2, false, lading::kAnswerYes, lading::kPageEnd, true, 2},
      {"Cancel on a forced page ends without a question", 2, true, lading::kAnswerNo,
       lading::kPageEnd, false, 0},
      {"another control's command does nothing", 1000, false, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the state, because the command before it changed pageResult and
    // installAborted.
    lading::ResetInstallState(&gState);
    bytes_ = lading::writer::EncodeLanguageRecord(record);
    gState.currentRecord = bytes_.data();
    gState.currentRecordSize = static_cast<lading::u32>(bytes_.size());
    if (c.forced) gState.forcedPage = 3;
    // Position 1 and a mask with Back and Cancel enabled give each command a page it can act on.
    gState.pagePosition = 1;
    gState.buttonMask = lading::CompleteButtonMask(lading::kBackButtonBit | lading::kCancelButtonBit);
    // Clearing the shown messages makes ShownMessageCount count only this case's boxes;
    // SetMessageAnswer sets the reply to any question asked.
    lading::ForgetShownMessages();
    lading::SetMessageAnswer(c.answer);
    lading::ButtonBarCommand(c.command);
    EXPECT_EQ(gState.pageResult, c.result) << c.name;
    EXPECT_EQ(gState.installAborted, c.aborted) << c.name;
    EXPECT_EQ(lading::ShownMessageCount(), c.boxes) << c.name;
  }
  // Leaves no recorded message boxes behind for later tests.
  lading::ForgetShownMessages();
}

// In {0, 6, 3, 6} from position 3: 9 is absent, so nothing changes; 6 is found at index 1, not 3,
// and the position becomes 0 with a Next pending, so Next lands on index 1.
TEST_F(PageLoopTest, GoToPageFindsTheFirstOccurrenceOrChangesNothing) {
  Use({0, 6, 3, 6});
  gState.pagePosition = 3;
  EXPECT_EQ(lading::GoToPage(9), lading::kNoPage);
  EXPECT_EQ(gState.pagePosition, 3);
  EXPECT_EQ(gState.pageResult, 0);
  EXPECT_EQ(lading::GoToPage(6), 1);
  EXPECT_EQ(gState.pagePosition, 0);
  EXPECT_EQ(gState.pageResult, lading::kPageNext);
  EXPECT_EQ(lading::GoToPage(0), 0);
  EXPECT_EQ(gState.pagePosition, -1);  // Next then lands on position 0
}

TEST_F(PageLoopTest, PositionsOutsideTheSequenceHaveNoPage) {
  Use({0, 3});
  EXPECT_EQ(lading::PageAtPosition(-1), lading::kNoPage);
  EXPECT_EQ(lading::PageAtPosition(1), 3);
  EXPECT_EQ(lading::PageAtPosition(2), lading::kNoPage);
  // The lookup stops at the end marker and does not read past it.
  EXPECT_EQ(lading::PageAtPosition(3), lading::kNoPage);  // past the end marker
  EXPECT_EQ(lading::PageAtPosition(100), lading::kNoPage);
  // Without a record, both lookups report no page.
  gState.currentRecord = nullptr;
  EXPECT_EQ(lading::PageAtPosition(0), lading::kNoPage);
  EXPECT_EQ(lading::GoToPage(0), lading::kNoPage);
}

}  // namespace
