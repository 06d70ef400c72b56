// Which scale an editor opens at, strongest first: SORREL_SCALE ("1", "1.5" or
// "2", for tests and odd set-ups), then the user's choice from the editor's
// menu, then what the display asks for (Platform::getDisplayScale).
#pragma once

#include "toolkit/graphics/Scale.h"

#include <optional>

namespace sorrel::toolkit {

// The scale of a display's dots per inch: below 120 is 1, below 168 is 1.5, else 2;
// a display that does not say (0) is 1.
Scale scaleForDpi(double dpi);
// The scale an environment value names; none for any other text or null.
std::optional<Scale> scaleOfText(const char* text);
Scale chooseScale(const char* environment, std::optional<Scale> userChoice, Scale displayScale);

} // namespace sorrel::toolkit
