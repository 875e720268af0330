#pragma once

// Fitting one line of text into a number of terminal cells: cutting with or without a marker,
// padding, keeping the end of an input visible, and the short number and duration texts. Widths
// are display cells; cutting keeps escape sequences intact. All of these are pure functions.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// text when it fits width; else its first (width - 1) cells (at least 0) followed by "…".
std::string truncateCell(std::string_view text, int width);

// text with spaces appended up to width cells; a wider text is returned unchanged.
std::string padCell(std::string_view text, int width);

// The empty text for a width below 1; text when it fits; else text cut to width, no marker.
std::string truncateInputToWidth(std::string_view text, int width);

// The empty text for a width of 0 or less; text when it fits; else the longest tail of text that
// fits width.
std::string truncateInputSuffixToWidth(std::string_view text, int width);

// The empty text for a width of 0 or less; text when it fits; else "…" and the tail of text that
// fills the rest of the width ("…" alone, cut to the width, when there is no room for a tail).
// The end of an input, where typing happens, always stays visible.
std::string renderInputTail(std::string_view text, int width);

// prefix, the tail of input (renderInputTail) in the room the other parts leave, cursor_cell and
// suffix, the whole cut to width: one input line never wider than width.
std::string renderBoundedInputContent(std::string_view prefix, std::string_view input,
                                      std::string_view cursor_cell, std::string_view suffix,
                                      int width);

// line with tabs as four spaces and trailing "\r" removed, cut to width (below 1 counts as 1).
std::string clampPreviewLine(std::string_view line, int width);

// Every line through clampPreviewLine.
std::vector<std::string> clampPreviewLines(const std::vector<std::string>& lines, int width);

// value in decimal.
std::string formatInt(int64_t value);

// The duration rounded to the minute (negative counts as zero): "less than 1m" under a minute,
// else days, hours and minutes as in "1d 4h", "3h 5m", "2d", "45m"; minutes only without days.
std::string formatDuration(std::chrono::nanoseconds duration);

}  // namespace tui
