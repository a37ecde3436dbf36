// One rectangle in one colour, the way frames and lines are drawn.
#pragma once

#include "wizard/painting/placement.h"

namespace lading {

// SetBkColor and an opaque ExtTextOutA without text: a solid colour, never a dithered brush.
void FillSolid(void* dc, const Strip& strip);

}  // namespace lading
