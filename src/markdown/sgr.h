#pragma once

// Escape sequences for a TextStyle: one sequence per attribute, so that a reader can find and
// swap one of them (a background, say) without parsing combined parameter lists.

#include <string>

#include "markdown/style_sheet.h"

namespace markdown {

// The sequences that switch style on: bold "\33[1m", faint "\33[2m", italic "\33[3m", underline
// "\33[4m", strikethrough "\33[9m", then the foreground and the background. Colours are written
// from the 256-colour palette ("\33[38;5;Nm", "\33[48;5;Nm"; 24-bit colours take the nearest
// entry) whatever the terminal's own palette, so that a reader can swap one entry for another.
// Without colour nothing is written.
std::string Sgr(const TextStyle& text, bool colour);

// "\33[0m", or nothing without colour.
std::string_view Reset(bool colour);

}  // namespace markdown
