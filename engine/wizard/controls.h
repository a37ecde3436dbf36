// The controls of the wizard's panels and pages, made from ControlLayout records.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr u32 kNoColour = 0xFFFFFFFF;  // a colour field that asks for the system's colour

// Creates `count` controls from the consecutive 32-byte records at `records` as children of
// `parent`. Records of unknown kind, and controls Windows refuses, are left out; the rest are
// still made. `backgroundColour` and `editColour` are the panel's (kNoColour = not given).
void CreateControls(void* parent, u32 count, const u8* records, u32 backgroundColour,
                    u32 editColour);

// Destroys every child window of `window`.
void DestroyChildren(void* window);

// Gives every child of `window` the font `font`; nothing when either is missing.
void SetFontOnChildren(void* window, void* font);

// Shows `text` in control `id` of `dialog` as formatted text (SetFormattedText).
void SetControlText(void* dialog, i32 id, const char* text);

}  // namespace lading
