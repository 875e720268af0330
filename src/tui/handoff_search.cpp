/*
 * Finds a query in rendered terminal lines and redraws those lines with the hits highlighted. Both
 * halves count positions in UTF-8 characters of the text left once escape sequences are removed,
 * so a column found by findLineMatches can be marked by highlightLineWithActiveMatch on the styled
 * line. The needle has to be lower-cased beforehand, since the search lower-cases only the line.
 */
#include "tui/handoff_search.h"

#include <algorithm>

#include "base/text_case.h"
#include "base/text_width.h"
#include "style/ansi.h"
#include "tui/theme.h"

namespace tui {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts characters, so
// "é" (C3 A9) counts as one.
bool isLeadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
}

int countChars(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), isLeadByte));
}

}  // namespace

std::string buildVisibleRuneMap(std::string_view line) {
  return style::Strip(line);
}

std::string lowerSearchText(std::string_view text) {
  return base::ToLower(text);
}

void visibleLowerText(std::string_view line, std::string& out) {
  out.clear();
  style::ForEachSegment(
      line, [](std::string_view) {}, [&](std::string_view text) { out.append(text); });
  unsigned char high = 0;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    high |= byte;
    // One unsigned comparison tests both ends of the range: 'Z' gives 25, while '@' gives -1,
    // which wraps to a huge number. Bytes from 0x80 up stay as they are, so the text is intact for
    // the full pass below, run only when such a byte was seen.
    c = static_cast<char>(static_cast<unsigned>(byte - 'A') < 26U ? byte + ('a' - 'A') : byte);
  }
  if (high >= 0x80U) {
    out = base::ToLower(out);
  }
}

void findLineMatches(std::string_view needle, std::string_view line, int lineIndex,
                     std::string& scratch, std::vector<SearchMatch>& out) {
  if (needle.empty()) {
    return;
  }
  visibleLowerText(line, scratch);
  const int length = countChars(needle);
  // A UTF-8 needle starts with a lead byte, so every hit starts on a character.
  size_t counted = 0;
  int chars = 0;
  for (size_t at = scratch.find(needle); at != std::string::npos;
       at = scratch.find(needle, at + 1)) {
    // Only the stretch since the last hit is counted, so hits do not recount the line from its
    // start. Searching on from the next byte allows overlaps: "aa" in "aaa" gives 0-2 and 1-3.
    chars += countChars(std::string_view(scratch).substr(counted, at - counted));
    counted = at;
    out.push_back({lineIndex, chars, chars + length});
  }
}

std::pair<std::string, std::string> styleCodes(std::string_view fallback, const style::Style& s,
                                               style::ColorProfile profile) {
  const std::string rendered = s.Render("x", profile);
  const size_t x = rendered.find('x');
  if (x == std::string::npos || rendered == "x") {
    return {std::string(fallback), std::string(style::kReset)};
  }
  return {rendered.substr(0, x), rendered.substr(x + 1)};
}

std::string highlightLineWithActiveMatch(std::string_view line,
                                         const std::vector<SearchMatch>& matches,
                                         const SearchMatch* current, style::ColorProfile profile) {
  if (matches.empty()) {
    return std::string(line);
  }
  const int n = countChars(buildVisibleRuneMap(line));
  // The order of the values matters: mark keeps the larger, so the current match wins where it
  // overlaps others.
  enum State : uint8_t { kPlain, kMatched, kCurrent };
  std::vector<State> states(static_cast<size_t>(n), kPlain);
  const auto mark = [&](const SearchMatch& m, State state) {
    for (int i = std::max(m.ColStart, 0); i < std::min(m.ColEnd, n); ++i) {
      states[static_cast<size_t>(i)] = std::max(states[static_cast<size_t>(i)], state);
    }
  };
  for (const SearchMatch& m : matches) {
    mark(m, kMatched);
  }
  if (current != nullptr) {
    mark(*current, kCurrent);
  }
  const auto match = styleCodes("\x1b[1;30;43m", searchMatchStyle, profile);
  const auto active = styleCodes("\x1b[1;30;46m", activeSearchMatchStyle, profile);
  const auto codes = [&](State s) { return s == kCurrent ? active : match; };
  std::string out;
  State previous = kPlain;
  int position = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      const size_t length = base::EscapeLength(line, i);
      out.append(line.substr(i, length));
      i += length;
      continue;
    }
    size_t end = i + 1;
    while (end < line.size() && !isLeadByte(line[end])) {
      ++end;
    }
    const State state = position < n ? states[static_cast<size_t>(position)] : kPlain;
    // Codes are written only where the state changes, and the old highlight is closed before a new
    // one opens.
    if (state != previous) {
      if (previous != kPlain) {
        out += codes(previous).second;
      }
      if (state != kPlain) {
        out += codes(state).first;
      }
      previous = state;
    }
    out.append(line.substr(i, end - i));
    ++position;
    i = end;
  }
  if (previous != kPlain) {
    out += codes(previous).second;
  }
  return out;
}

}  // namespace tui
