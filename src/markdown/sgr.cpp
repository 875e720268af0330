/*
 * Turns a TextStyle into the escape text that switches it on, attributes first and colours last,
 * and supplies the reset that ends it. Both functions return nothing without colour, so callers
 * can join their results unconditionally.
 */
#include "markdown/sgr.h"

#include "style/ansi.h"

namespace markdown {

namespace {

// The colour sequence with the SGR base (38 foreground, 48 background); empty when unset.
std::string ColourSequence(const Colour& colour, bool background) {
  if (!colour.set()) {
    return {};
  }
  // A palette index wins when both are set; otherwise rgb holds a value, as set() was true.
  const int index = colour.index ? *colour.index : style::ToANSI256(*colour.rgb);
  return std::string("\x1b[") + (background ? "48" : "38") + ";5;" + std::to_string(index) + "m";
}

}  // namespace

std::string Sgr(const TextStyle& text, bool colour) {
  if (!colour) {
    return {};
  }
  std::string out;
  const auto flag = [&](bool on, std::string_view sequence) {
    if (on) {
      out += sequence;
    }
  };
  flag(text.bold, "\x1b[1m");
  flag(text.faint, "\x1b[2m");
  flag(text.italic, "\x1b[3m");
  flag(text.underline, "\x1b[4m");
  flag(text.strikethrough, "\x1b[9m");
  out += ColourSequence(text.foreground, false);
  out += ColourSequence(text.background, true);
  return out;
}

std::string_view Reset(bool colour) {
  return colour ? style::kReset : std::string_view();
}

}  // namespace markdown
