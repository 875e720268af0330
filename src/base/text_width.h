#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// Display width in terminal cells, by grapheme cluster: wide East-Asian characters count two,
// combining marks zero, ANSI escape sequences nothing. The one width function of the program.
int DisplayWidth(std::string_view text);

// The longest prefix of text (escape-free) whose display width is at most max_cells, never
// splitting a grapheme cluster.
std::string_view CutToWidth(std::string_view text, int max_cells);

}  // namespace base
