#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// Display width in terminal cells, by grapheme cluster: wide East-Asian characters count two,
// combining marks zero, ANSI escape sequences nothing. The one width function of the program.
int DisplayWidth(std::string_view text);

// Length in bytes of the escape sequence starting with the ESC at text[pos]: CSI, OSC/DCS/APC/PM/
// SOS strings ended by BEL or ST, or a two-byte escape. A sequence cut short by the end of the
// text runs to the end, so a truncated escape never shows as text. At least 1. Every piece of
// code that passes over escape sequences uses this, so measuring and cutting always agree.
size_t EscapeLength(std::string_view text, size_t pos);

// The longest prefix of text (escape-free) whose display width is at most max_cells, never
// splitting a grapheme cluster.
std::string_view CutToWidth(std::string_view text, int max_cells);

}  // namespace base
