#pragma once

#include <string>

#include "style/style.h"

namespace style {

// The xterm-256 palette index (16-255) nearest to colour: the nearer of the 6x6x6 cube and the
// grey ramp by squared RGB distance. Never fails.
int ToANSI256(RGB colour);

// The colour of xterm-256 palette entry index (0-255, clamped): the 16 ANSI colours at xterm's
// defaults, the 6x6x6 cube, the grey ramp.
RGB PaletteRGB(int index);

// The nearest of the 16 ANSI colours (0-7 normal, 8-15 bright) by squared RGB distance to
// xterm's default palette. Never fails.
int ToANSI16(RGB colour);

// The escape sequence that sets colour as the foreground in profile: "\33[38;2;R;G;Bm",
// "\33[38;5;Nm", "\33[3Xm"/"\33[9Xm", or empty for kNoColor.
std::string ForegroundSequence(RGB colour, ColorProfile profile);

// The escape sequence that sets colour as the background in profile: "\33[48;2;R;G;Bm",
// "\33[48;5;Nm", "\33[4Xm"/"\33[10Xm", or empty for kNoColor.
std::string BackgroundSequence(RGB colour, ColorProfile profile);

}  // namespace style
