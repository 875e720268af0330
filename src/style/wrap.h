#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace style {

// One line (no "\n") word-wrapped to lines of at most width cells (a width below 1 counts as 1).
// Lines break at spaces, which are dropped at the break; a word wider than the width is split
// between characters; a single character wider than the width gets a line of its own. Escape
// sequences stay intact: a style open at a break is reset at the end of the line and re-opened
// at the start of the next. A line that fits is returned as the only element.
std::vector<std::string> WordWrap(std::string_view line, int width);

}  // namespace style
