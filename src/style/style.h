#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace style {

// How many colours a stream can show; escape sequences are only written above kNoColor.
enum class ColorProfile { kNoColor, kANSI16, kANSI256, kTrueColor };

// Looks up an environment variable; empty when unset.
using EnvLookup = std::function<std::string(std::string_view)>;

// The profile for a stream: NO_COLOR (set and not empty) gives kNoColor; else CLICOLOR_FORCE or
// FORCE_COLOR (set, not empty and not "0") force colour even off a terminal; else off a terminal
// kNoColor; else from COLORTERM ("truecolor"/"24bit") and TERM ("*256color*", "dumb").
ColorProfile DetectProfile(bool is_terminal, const EnvLookup& env);

struct RGB {
  uint8_t r = 0, g = 0, b = 0;
};

namespace detail {}  // namespace detail

// Parses "#RRGGBB" (or "#RGB"); nullopt for anything else. constexpr so that styles built from
// hex literals can be compile-time constants.
constexpr std::optional<RGB> ParseHex(std::string_view hex) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 4)) {
    return std::nullopt;
  }
  int digits[6] = {};
  for (size_t i = 1; i < hex.size(); ++i) {
    digits[i - 1] = base::HexDigitValue(hex[i]);
    if (digits[i - 1] < 0) {
      return std::nullopt;
    }
  }
  if (hex.size() == 4) {
    // "#RGB" doubles each digit, as in CSS: "#F80" is "#FF8800".
    return RGB{static_cast<uint8_t>(digits[0] * 17), static_cast<uint8_t>(digits[1] * 17),
               static_cast<uint8_t>(digits[2] * 17)};
  }
  return RGB{static_cast<uint8_t>(digits[0] * 16 + digits[1]),
             static_cast<uint8_t>(digits[2] * 16 + digits[3]),
             static_cast<uint8_t>(digits[4] * 16 + digits[5])};
}

// The pieces of a frame, each one cell wide: edges, then corners.
struct Border {
  std::string_view top, bottom, left, right;
  std::string_view top_left, top_right, bottom_left, bottom_right;
};

// The rounded frame: "─" and "│" edges, "╭", "╮", "╰", "╯" corners.
inline constexpr Border kRoundedBorder{"─", "─", "│", "│", "╭", "╮", "╰", "╯"};

// An immutable text style: build with the chained setters, each returning a changed copy. All
// setters are constexpr, so a fixed theme can be a set of compile-time constants.
class Style {
 public:
  constexpr Style Foreground(std::string_view hex) const {
    Style copy = *this;
    copy.foreground_ = ParseHex(hex);
    return copy;
  }
  constexpr Style Background(std::string_view hex) const {
    Style copy = *this;
    copy.background_ = ParseHex(hex);
    return copy;
  }
  constexpr Style Bold(bool on = true) const {
    Style copy = *this;
    copy.bold_ = on;
    return copy;
  }
  constexpr Style Faint(bool on = true) const {
    Style copy = *this;
    copy.faint_ = on;
    return copy;
  }
  constexpr Style Reverse(bool on = true) const {
    Style copy = *this;
    copy.reverse_ = on;
    return copy;
  }
  // Blank lines above and below the text and blank cells left and right of it, painted like the
  // text (so they carry its background). Negative values count as 0.
  constexpr Style Padding(int vertical, int horizontal) const {
    Style copy = *this;
    copy.padding_vertical_ = std::max(vertical, 0);
    copy.padding_horizontal_ = std::max(horizontal, 0);
    return copy;
  }
  // A frame drawn around the padded block, in the terminal's default colour unless
  // FrameForeground gives one.
  constexpr Style Frame(Border border) const {
    Style copy = *this;
    copy.frame_ = border;
    return copy;
  }
  constexpr Style FrameForeground(std::string_view hex) const {
    Style copy = *this;
    copy.frame_foreground_ = ParseHex(hex);
    return copy;
  }
  // The width in cells of the padded block, frame excluded: text is word-wrapped to the width
  // minus the horizontal padding and every line is filled to it. 0 or less means no fixed width.
  constexpr Style Width(int cells) const {
    Style copy = *this;
    copy.width_ = std::max(cells, 0);
    return copy;
  }

  // Cells the frame and the horizontal padding add to a line: 2 for a frame plus both paddings.
  constexpr int HorizontalFrameSize() const { return (frame_ ? 2 : 0) + 2 * padding_horizontal_; }
  // Lines the frame and the vertical padding add to a block.
  constexpr int VerticalFrameSize() const { return (frame_ ? 2 : 0) + 2 * padding_vertical_; }

  // The text styled for the profile. Tabs become four spaces and "\r\n" becomes "\n". Each line
  // is styled on its own, and when there are several lines (or a fixed width) the shorter ones
  // are filled with spaces to the widest, so the block is a rectangle; a reset inside a line
  // re-opens this style after it. Then come padding, fixed width and frame as described at their
  // setters. With kNoColor no escape sequence is written, but the layout is the same. An empty
  // text with no padding, width or frame renders as the empty text.
  std::string Render(std::string_view text, ColorProfile profile) const;
  // Render's result appended to out: output built of many styled pieces needs no string for each.
  void RenderTo(std::string& out, std::string_view text, ColorProfile profile) const;

 private:
  // The escape sequences that switch the text attributes on; empty for kNoColor.
  std::string TextPrefix(ColorProfile profile) const;
  // The text's lines, wrapped, filled and padded, before any escape sequence or frame is added.
  std::vector<std::string> Layout(std::string_view text) const;

  std::optional<RGB> foreground_;
  std::optional<RGB> background_;
  std::optional<RGB> frame_foreground_;
  std::optional<Border> frame_;
  bool bold_ = false;
  bool faint_ = false;
  bool reverse_ = false;
  int padding_vertical_ = 0;
  int padding_horizontal_ = 0;
  int width_ = 0;
};

}  // namespace style
