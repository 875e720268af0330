#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Parses "#RRGGBB" (or "#RGB"); nullopt for anything else.
std::optional<RGB> ParseHex(std::string_view hex);

// An immutable text style: build with the chained setters, each returning a changed copy.
class Style {
 public:
  Style Foreground(std::string_view hex) const;
  Style Bold(bool on = true) const;

  // The text styled for the profile. Tabs become four spaces and "\r\n" becomes "\n"; each line
  // is styled on its own, and when there are several lines the shorter ones are padded with
  // spaces to the display width of the longest. With kNoColor no escape sequence is written.
  std::string Render(std::string_view text, ColorProfile profile) const;

 private:
  std::optional<RGB> foreground_;
  bool bold_ = false;
};

}  // namespace style
