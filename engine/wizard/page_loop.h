// The wizard's walk through the page sequence: which page comes next, when the installation
// runs without a progress page, which buttons a page offers. Plain logic over the state record;
// showing a page is the caller's procedure.
#pragma once

#include "platform/types.h"

namespace lading {

// ButtonMask bits.
constexpr u32 kBackButtonBit = 0x1;
constexpr u32 kNextButtonBit = 0x2;
constexpr u32 kCancelButtonBit = 0x4;
constexpr u32 kCancelWithoutQuestion = 0x100;  // a forced page ends on Cancel at once

struct PageLoopSteps {
  // Shows page `pageId` (gState.pageId is already set) and returns its PageResult.
  i32 (*runPage)(u16 pageId);
  // The whole installation without pages.
  void (*installSilently)();
};

// Runs pages until one ends the wizard, from gState.pagePosition (or only the forced page);
// leaves gState.pageId at -1.
void RunPageLoop(const PageLoopSteps& steps);

// The mask a page asks for, completed as every page's start does: Cancel without a question on
// a forced page, no Back on the first page of the sequence.
u32 CompleteButtonMask(u32 mask);

// What a command of the button bar (Next 1, Cancel 2, Back 1045) does to the page shown,
// after the page has declined to handle it: Next and Back end the page with their id; Cancel
// ends it at once on a forced page, else only when the user confirms the question 7.14, which
// also marks the installation as aborted.
void ButtonBarCommand(i32 id);

}  // namespace lading
