// The wizard's pages on the screen: one page dialog at a time inside the frame.
#pragma once

#include "platform/types.h"

namespace lading {

// Runs the page loop from the current position until a page ends the wizard.
void RunWizard();

// The first step of every page: makes `pageDialog` the current page, fills its captions and
// paragraphs and enables the buttons of `mask`.
void PageInit(void* pageDialog, u32 mask);

// A page that handles a command of the button bar itself answers it with this, so that the
// button bar does nothing more.
void VetoCommand(void* dialog);

}  // namespace lading
