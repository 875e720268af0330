#include "style/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace style {

namespace {

// The six channel levels of the xterm colour cube (indices 16-231).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// xterm's default values for the 16 ANSI colours; real terminals theme these, so this is only
// the reference the nearest one is picked against.
constexpr std::array<RGB, 16> kANSI16 = {{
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

int DistanceSquared(RGB a, RGB b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Index 0-5 of the cube level nearest to a channel value; the thresholds are the midpoints
// between neighbouring levels (47.5, 115, 155, 195, 235).
int CubeIndex(int value) {
  if (value < 48) {
    return 0;
  }
  if (value < 115) {
    return 1;
  }
  return (value - 35) / 40;
}

}  // namespace

int ToANSI256(RGB colour) {
  const int ri = CubeIndex(colour.r);
  const int gi = CubeIndex(colour.g);
  const int bi = CubeIndex(colour.b);
  const RGB cube{static_cast<uint8_t>(kCubeLevels[ri]), static_cast<uint8_t>(kCubeLevels[gi]),
                 static_cast<uint8_t>(kCubeLevels[bi])};

  // The grey ramp (232-255) runs from 8 to 238 in steps of 10; it is finer than the cube's
  // diagonal, so near-greys often land closer on it.
  const int average = (colour.r + colour.g + colour.b) / 3;
  const int grey_index = std::clamp((average - 3) / 10, 0, 23);
  const auto grey_level = static_cast<uint8_t>(8 + 10 * grey_index);
  const RGB grey{grey_level, grey_level, grey_level};

  if (DistanceSquared(colour, grey) < DistanceSquared(colour, cube)) {
    return 232 + grey_index;
  }
  return 16 + 36 * ri + 6 * gi + bi;
}

RGB PaletteRGB(int index) {
  index = std::clamp(index, 0, 255);
  if (index < 16) {
    return kANSI16[static_cast<size_t>(index)];
  }
  if (index >= 232) {
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  const auto level = [](int step) {
    return static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(step)]);
  };
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

int ToANSI16(RGB colour) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kANSI16.size()); ++i) {
    if (DistanceSquared(colour, kANSI16[i]) < DistanceSquared(colour, kANSI16[best])) {
      best = i;
    }
  }
  return best;
}

std::string ForegroundSequence(RGB colour, ColorProfile profile) {
  switch (profile) {
    case ColorProfile::kTrueColor:
      return fmt::format("\x1b[38;2;{};{};{}m", colour.r, colour.g, colour.b);
    case ColorProfile::kANSI256:
      return fmt::format("\x1b[38;5;{}m", ToANSI256(colour));
    case ColorProfile::kANSI16: {
      // Normal colours are SGR 30-37, bright ones 90-97.
      const int index = ToANSI16(colour);
      return fmt::format("\x1b[{}m", index < 8 ? 30 + index : 90 + index - 8);
    }
    case ColorProfile::kNoColor:
      break;
  }
  return {};
}

std::string BackgroundSequence(RGB colour, ColorProfile profile) {
  switch (profile) {
    case ColorProfile::kTrueColor:
      return fmt::format("\x1b[48;2;{};{};{}m", colour.r, colour.g, colour.b);
    case ColorProfile::kANSI256:
      return fmt::format("\x1b[48;5;{}m", ToANSI256(colour));
    case ColorProfile::kANSI16: {
      // Normal backgrounds are SGR 40-47, bright ones 100-107.
      const int index = ToANSI16(colour);
      return fmt::format("\x1b[{}m", index < 8 ? 40 + index : 100 + index - 8);
    }
    case ColorProfile::kNoColor:
      break;
  }
  return {};
}

}  // namespace style
