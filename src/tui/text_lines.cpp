/*
 * Turns text into lines for the screen in two ways. splitLines drops blank lines and hands each
 * trimmed one to wrapLine, which breaks at white space and measures bytes; wrapVisualLine cuts at
 * a cell count, even inside a word, and keeps blank lines and escape sequences. The remaining
 * functions split or measure rendered text through the base and style helpers.
 */
#include "tui/text_lines.h"

#include <algorithm>
#include <limits>

#include "base/strings.h"
#include "base/text_width.h"
#include "style/ansi.h"

namespace tui {

namespace {

// The white space words are split at: what TrimSpace trims.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The views point into line, so its text has to outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = line.find_first_not_of(kWhiteSpace);
  while (pos != std::string_view::npos) {
    const size_t end = line.find_first_of(kWhiteSpace, pos);
    // At the last word end may be npos; end - pos is then a huge count, which substr clips to the
    // end of the line.
    words.push_back(line.substr(pos, end - pos));
    pos = end == std::string_view::npos ? end : line.find_first_not_of(kWhiteSpace, end);
  }
  return words;
}

std::string_view TrimRight(std::string_view text, std::string_view chars) {
  const size_t end = text.find_last_not_of(chars);
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (const std::string_view piece : base::Split(text, "\n")) {
    const std::string_view trimmed = base::TrimSpace(piece);
    if (trimmed.empty()) {
      continue;
    }
    for (std::string& line : wrapLine(trimmed, width)) {
      lines.push_back(std::move(line));
    }
  }
  if (lines.empty()) {
    lines.emplace_back();
  }
  return lines;
}

std::vector<std::string> wrapLine(std::string_view line, int width) {
  const size_t limit = static_cast<size_t>(std::max(width, 1));
  if (line.size() <= limit) {
    return {std::string(line)};
  }
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) {
    return {std::string()};
  }
  std::vector<std::string> lines;
  std::string current;
  for (const std::string_view word : words) {
    // Words are never empty, so current is empty only before the first word. At limit 11, "alpha"
    // and "beta" make 10 bytes; "gamma" would make 16, so it starts a new line.
    if (current.empty()) {
      current = word;
    } else if (current.size() + 1 + word.size() > limit) {
      lines.push_back(std::move(current));
      current = word;
    } else {
      current += ' ';
      current += word;
    }
  }
  if (!current.empty()) {
    lines.push_back(std::move(current));
  }
  return lines;
}

std::vector<std::string> wrapVisualLine(std::string_view text, int width) {
  // Zero is the floor because an empty piece has width 0 and must count as fitting; with a
  // negative limit the search below for a visible character would never end.
  const int limit = std::max(width, 0);
  std::vector<std::string> lines;
  for (const std::string_view piece : base::Split(text, "\n")) {
    std::string rest(TrimRight(piece, " \t\r"));
    for (;;) {
      if (base::DisplayWidth(rest) <= limit) {
        lines.push_back(std::move(rest));
        break;
      }
      // When not even the first character fits, it goes alone, so every run makes progress.
      int cells = std::max(limit, 1);
      std::string head = style::Truncate(rest, cells);
      while (base::DisplayWidth(head) == 0) {
        head = style::Truncate(rest, ++cells);
      }
      // Cut by the head's measured width, not by cells: at width 2, an "a" before a wide character
      // gives a head of one cell, and the rest must start right after it.
      rest = style::Cut(rest, base::DisplayWidth(head), std::numeric_limits<int>::max());
      lines.push_back(std::move(head));
      // At limit 0 an empty rest would pass the width test above and add a stray empty line.
      if (rest.empty()) {
        break;
      }
    }
  }
  return lines;
}

std::vector<std::string> splitRenderedLines(std::string_view text) {
  return base::BlockLines(text);
}

int maxRenderedLineWidth(std::string_view text) {
  return std::max(style::BlockWidth(text), 1);
}

int countLines(std::string_view text) {
  return text.empty() ? 0 : style::BlockHeight(text);
}

}  // namespace tui
