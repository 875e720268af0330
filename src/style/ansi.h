#pragma once

// Helpers for text that carries ANSI escape sequences: measuring, stripping and cutting it by
// terminal cells without breaking a sequence or leaving a style switched on.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_width.h"

namespace style {

// The SGR sequence that switches every attribute off.
inline constexpr std::string_view kReset = "\x1b[0m";

using base::EscapeLength;

// Calls on_escape with every escape sequence and on_text with every run of text between them,
// in order; neither is called with an empty piece.
template <typename OnEscape, typename OnText>
void ForEachSegment(std::string_view text, OnEscape&& on_escape, OnText&& on_text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t esc = text.find('\x1b', pos);
    if (esc == std::string_view::npos) {
      on_text(text.substr(pos));
      return;
    }
    if (esc > pos) {
      on_text(text.substr(pos, esc - pos));
    }
    const size_t length = EscapeLength(text, esc);
    on_escape(text.substr(esc, length));
    pos = esc + length;
  }
}

// Whether escape is an SGR sequence that switches every attribute off and sets nothing else
// ("\33[m", "\33[0m").
bool IsSgrReset(std::string_view escape);

// The SGR attributes in force after a series of escape sequences, kept as the sequences that set
// them since the last reset, so they can be written again to re-open the same style.
class SgrState {
 public:
  // Takes one escape sequence into account; sequences other than SGR change nothing.
  void Apply(std::string_view escape);
  // Whether some attribute may be switched on.
  bool active() const { return !open_.empty(); }
  // The sequences that re-establish the current attributes after a reset; empty when none.
  const std::string& open() const { return open_; }

 private:
  std::string open_;
};

// The first grapheme cluster of text without escape sequences, with any zero-width clusters that
// follow it; the whole text when it holds only zero-width clusters, empty for the empty text.
std::string_view FirstCluster(std::string_view plain);

// Display width of the widest line of a block; 0 for the empty text.
int BlockWidth(std::string_view block);

// Number of lines of a block: the "\n" characters plus one.
int BlockHeight(std::string_view block);

// text without any escape sequence.
std::string Strip(std::string_view text);

// text cut to at most width cells: escape sequences before the cut are kept intact, the cut stops
// before the first character that would pass the width, and a reset is added when a style is
// left switched on there. A text that fits is returned unchanged.
std::string Truncate(std::string_view text, int width);

// The cells from..to (to excluded) of one line. The SGR style active at `from` is re-opened at
// the start and reset at the end when left on; escape sequences after the first cell taken are
// kept as they stand, other sequences before it are dropped. A wide character split by either
// edge shows as spaces for its cells inside the range. Cells past the end of the line are not
// filled in.
std::string Cut(std::string_view line, int from, int to);

}  // namespace style
