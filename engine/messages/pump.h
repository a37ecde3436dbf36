// Processing of pending window messages from inside long work, so that the wizard repaints
// and its Cancel button can be pressed while files are decompressed.
#pragma once

namespace lading {

// `block`: wait for at least one message. Handles what is waiting and returns; a WM_QUIT
// ends the current page (PageResult 2).
void PumpMessages(bool block);

}  // namespace lading
