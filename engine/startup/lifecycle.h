#pragma once

namespace lading {

// Brings up the process-wide state. False when another instance of the same setup file was
// found and brought to the front: the program then ends with 0 at once.
bool Initialise(void* instance);
// Releases what Initialise acquired; safe whatever was never acquired, and safe twice.
// True when every path buffer of Initialise was allocated.
bool BuffersReady();
void Shutdown();

}  // namespace lading
