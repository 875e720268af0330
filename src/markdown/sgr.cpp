#include "markdown/sgr.h"

#include "style/ansi.h"

namespace markdown {

namespace {

// The colour sequence with the SGR base (38 foreground, 48 background); empty when unset.
std::string ColourSequence(const Colour& colour, bool background, style::ColorProfile profile) {
  if (!colour.set() || profile == style::ColorProfile::kNoColor) {
    return {};
  }
  if (profile == style::ColorProfile::kANSI16) {
    const style::RGB rgb = colour.rgb ? *colour.rgb : style::PaletteRGB(*colour.index);
    return background ? style::BackgroundSequence(rgb, profile)
                      : style::ForegroundSequence(rgb, profile);
  }
  const int index = colour.index ? *colour.index : style::ToANSI256(*colour.rgb);
  return std::string("\x1b[") + (background ? "48" : "38") + ";5;" + std::to_string(index) + "m";
}

}  // namespace

std::string Sgr(const TextStyle& text, style::ColorProfile profile) {
  if (profile == style::ColorProfile::kNoColor) {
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
  out += ColourSequence(text.foreground, false, profile);
  out += ColourSequence(text.background, true, profile);
  return out;
}

std::string_view Reset(style::ColorProfile profile) {
  return profile == style::ColorProfile::kNoColor ? std::string_view() : style::kReset;
}

}  // namespace markdown
