#pragma once

// The decoder's tables: key names for control bytes and escape sequences, xterm's modifier
// parameter, and the button codes of mouse reports.

#include <string>
#include <string_view>

#include "term/msg.h"

namespace term {

// A key that types no character ("enter", "ctrl+a").
KeyMsg NamedKey(std::string name);
// A key that types text: named by the text itself.
KeyMsg RuneKey(std::string_view text);
// base ("up", "home", "f5") with the modifiers of an xterm modifier parameter (1 + a mask of 1
// Shift, 2 Alt, 4 Ctrl, 8 Meta), named "alt+ctrl+shift+up"; a parameter of 1 or less is none.
KeyMsg ModifiedKey(std::string_view base, int param);
// The key a C0 control byte (below 0x20) or DEL (0x7f) stands for.
KeyMsg ControlKey(unsigned char c);
// The key of a cursor-style final byte (CSI or SS3 A-D, H, F, P-S), or nullptr.
const char* CursorKeyName(char final);
// The key of a VT220-style CSI code ~ (1 home ... 24 f12), or nullptr.
const char* TildeKeyName(int code);
// A mouse report from its button code and zero-based cell; release is SGR's final 'm'.
MouseMsg MouseReport(int code, int x, int y, bool release);

}  // namespace term
