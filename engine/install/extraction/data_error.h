#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kDataErrorQuestion = 32;

// A written file's size or checksum does not match its entry: true when it is to be installed
// anyway (option /R, or the user's Yes to question 32 about the destination in
// gState.workPath). Otherwise sets outcome 21 naming the destination and returns false.
bool AskDataError();

}  // namespace lading
