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

// Every occurrence of query in line (numbered lineIndex), lower-cased on both sides, overlapping
// ones included, appended to out in position order. An empty query finds nothing.
void findLineMatches(std::string_view query, std::string_view line, int lineIndex,
                     std::vector<SearchMatch>& out);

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
