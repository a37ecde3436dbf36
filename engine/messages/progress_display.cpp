#include "messages/progress_display.h"

#include "core/install_state.h"

namespace lading {

void SetProgress(u32 percent) { gState.progressPercent = percent > 100 ? 100 : percent; }

// Without a progress page there is nowhere to show the name.
void ShowCurrentFile(const char*) {}

}  // namespace lading
