#pragma once

namespace lading {

// Loads "uxtheme.dll" when present and initialises the common controls.
void InitControlsLibrary();
// Keeps visual styles on window frames only, so controls inside are drawn classically.
void LimitVisualStyles();
void ReleaseControlsLibrary();

}  // namespace lading
