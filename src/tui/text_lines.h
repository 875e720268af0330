#pragma once

// Splitting and wrapping text into screen lines, and measuring rendered blocks. Widths are
// display cells (escape sequences count nothing, wide characters two) except in wrapLine, which
// counts bytes. All of these are pure functions.

#include <string>
#include <string_view>
#include <vector>

namespace tui {

// The text's non-blank lines, trimmed and each word-wrapped with wrapLine at width (0 or less
// counts as 1); one empty line when nothing is left.
std::vector<std::string> splitLines(std::string_view text, int width);

// One line word-wrapped at width bytes (0 or less counts as 1): a line that fits is returned
// as it is; otherwise its words (split at runs of white space) are filled greedily, joined by one
// space, and a word longer than the width keeps a line of its own unbroken. One empty line when
// there are no words.
std::vector<std::string> wrapLine(std::string_view line, int width);

// The text hard-wrapped at width cells: each "\n"-separated piece, without trailing spaces, tabs
// and "\r", is cut into runs of at most width cells (escape sequences kept, styles re-opened on
// the next run); an empty piece gives one empty line. A character wider than the width (or any
// character at a width below 1) gets a run of its own.
std::vector<std::string> wrapVisualLine(std::string_view text, int width);

// The text's lines after leading and trailing "\n" are removed; one empty line when nothing is
// left.
std::vector<std::string> splitRenderedLines(std::string_view text);

// The display width of the widest "\n"-separated line, at least 1.
int maxRenderedLineWidth(std::string_view text);

// 0 for the empty text, else the number of "\n" plus one.
int countLines(std::string_view text);

}  // namespace tui
