#pragma once

// Searching the preview's rendered lines: matches counted in characters of a line's visible
// text (its escape sequences left out), found regardless of case and overlapping, and a line
// redrawn with its matches highlighted.

#include <string>
#include <string_view>
#include <vector>

#include "style/color.h"
#include "style/style.h"

namespace tui {

struct SearchMatch {
  int Line = 0;
  int ColStart = 0;
  int ColEnd = 0;

  bool operator==(const SearchMatch&) const = default;
};

// The line without escape sequences.
std::string buildVisibleRuneMap(std::string_view line);

// A query as findLineMatches takes it: lower-cased.
std::string lowerSearchText(std::string_view text);

// The lower-cased visible text of line in out (its buffer reused from line to line).
void visibleLowerText(std::string_view line, std::string& out);

// Every occurrence of needle (lowerSearchText of the query) in the visible text of line
// (numbered lineIndex), lower-cased, overlapping ones included, appended to out in position
// order; scratch is a buffer kept between calls. An empty needle finds nothing.
void findLineMatches(std::string_view needle, std::string_view line, int lineIndex,
                     std::string& scratch, std::vector<SearchMatch>& out);

// The escape sequences that switch style on and off for a highlight: style's own around "x",
// or fallback and "\33[0m" when the profile writes no styling.
std::pair<std::string, std::string> styleCodes(std::string_view fallback, const style::Style& s,
                                               style::ColorProfile profile);

// line with every match on it highlighted (matches: those of this line), current with the
// current-match codes; the line's own escape sequences pass through unchanged.
std::string highlightLineWithActiveMatch(std::string_view line,
                                         const std::vector<SearchMatch>& matches,
                                         const SearchMatch* current, style::ColorProfile profile);

}  // namespace tui
