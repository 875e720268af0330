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

// The byte offset just past the grapheme cluster that starts at pos, with the same clusters as
// DisplayWidth (an invalid byte is a cluster of its own); text.size() when pos is at or past the
// end. Escape sequences get no special treatment: ESC, like every control character, is a
// cluster of its own.
size_t NextGraphemeBoundary(std::string_view text, size_t pos);

// The last cluster boundary before pos, counting clusters from the start of the text; 0 when pos
// is 0. Linear in pos, which suits the single lines of text an editor steps through.
size_t PrevGraphemeBoundary(std::string_view text, size_t pos);

}  // namespace base
