#include "markdown/sgr.h"

#include <array>

#include "style/ansi.h"

namespace markdown {

namespace {

// The xterm colours of palette entry n (0-255).
style::RGB PaletteRGB(int n) {
  static constexpr std::array<style::RGB, 16> kSystem = {{
      {0, 0, 0},
      {205, 0, 0},
      {0, 205, 0},
      {205, 205, 0},
      {0, 0, 238},
      {205, 0, 205},
      {0, 205, 205},
      {229, 229, 229},
      {127, 127, 127},
      {255, 0, 0},
      {0, 255, 0},
      {255, 255, 0},
      {92, 92, 255},
      {255, 0, 255},
      {0, 255, 255},
      {255, 255, 255},
  }};
  if (n < 16) {
    return kSystem[static_cast<size_t>(std::max(n, 0))];
  }
  if (n >= 232) {
    const auto grey = static_cast<uint8_t>(8 + (n - 232) * 10);
    return {grey, grey, grey};
  }
  const int cube = n - 16;
  const auto level = [](int step) { return static_cast<uint8_t>(step == 0 ? 0 : 55 + step * 40); };
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// The colour sequence with the SGR base (38 foreground, 48 background); empty when unset.
std::string ColourSequence(const Colour& colour, bool background, style::ColorProfile profile) {
  if (!colour.set() || profile == style::ColorProfile::kNoColor) {
    return {};
  }
  if (profile == style::ColorProfile::kANSI16) {
    const style::RGB rgb = colour.rgb ? *colour.rgb : PaletteRGB(*colour.index);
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
