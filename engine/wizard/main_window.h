#pragma once

namespace lading {

constexpr char kMainWindowClass[] = "RavloClass";
// The single-instance question a second setup program sends to the first one's main window.
constexpr unsigned kInstanceQuery = 0x8001;  // WM_APP + 1, wParam 1, lParam 2

// Registers the main window's class; false when Windows refuses.
bool RegisterMainWindowClass(void* instance);

// Creates the main window (a background over the whole screen, or a framed window centred on
// it) and the wizard frame, and shows them; false when either cannot be created.
bool CreateWizardWindows();

}  // namespace lading
