#include "install/progress_display.h"

#include "startup/install_state.h"

namespace lading {

void SetProgress(u32 percent) { gState.progressPercent = percent > 100 ? 100 : percent; }

// The progress page with its file label comes with the wizard pages; an installation without
// pages has nowhere to show the name.
void ShowCurrentFile(const char*) {}

}  // namespace lading
