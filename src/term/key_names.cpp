#include "term/key_names.h"

#include <algorithm>

namespace term {

KeyMsg NamedKey(std::string name) {
  return KeyMsg{std::move(name), "", false, false};
}

KeyMsg RuneKey(std::string_view text) {
  return KeyMsg{std::string(text), std::string(text)};
}

// xterm sends modifiers as a parameter holding 1 + a mask: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
// Meta counts as Alt: terminals set it for the same key where Alt is mapped to Meta.
KeyMsg ModifiedKey(std::string_view base, int param) {
  const int mask = param > 1 ? param - 1 : 0;
  const bool alt = (mask & (2 | 8)) != 0;
  std::string name;
  if (alt) {
    name += "alt+";
  }
  if ((mask & 4) != 0) {
    name += "ctrl+";
  }
  if ((mask & 1) != 0) {
    name += "shift+";
  }
  name += base;
  return KeyMsg{std::move(name), "", alt, false};
}

// C0 control bytes are what the terminal sends for Ctrl with a key: Ctrl+A is 0x01, and Tab,
// Enter (CR in raw mode) and Backspace (DEL, 0x7f, on every current terminal) are the same
// bytes as Ctrl+I, Ctrl+M and Ctrl+?.
KeyMsg ControlKey(unsigned char c) {
  switch (c) {
    case 0x00:
      return NamedKey("ctrl+@");
    case 0x09:
      return NamedKey("tab");
    case 0x0d:
      return NamedKey("enter");
    case 0x1c:
      return NamedKey("ctrl+\\");
    case 0x1d:
      return NamedKey("ctrl+]");
    case 0x1e:
      return NamedKey("ctrl+^");
    case 0x1f:
      return NamedKey("ctrl+_");
    case 0x7f:
      return NamedKey("backspace");
    default:
      return NamedKey(std::string("ctrl+") + static_cast<char>('a' + c - 1));
  }
}

// Mouse button codes shared by SGR (1006) and X10 reports: the low two bits pick the button (3
// means none or, in X10, a release), 4/8/16 are Shift/Alt/Ctrl, 32 marks motion, 64 the wheel
// buttons and 128 the extra buttons.
MouseMsg MouseReport(int code, int x, int y, bool release) {
  MouseMsg mouse;
  mouse.x = std::max(0, x);
  mouse.y = std::max(0, y);
  mouse.shift = (code & 4) != 0;
  mouse.alt = (code & 8) != 0;
  mouse.ctrl = (code & 16) != 0;
  const int low = code & 3;
  const bool motion = (code & 32) != 0;
  if ((code & 64) != 0) {
    mouse.button = static_cast<MouseButton>(static_cast<int>(MouseButton::kWheelUp) + low);
    mouse.action = MouseAction::kPress;
    return mouse;
  }
  if ((code & 128) != 0) {
    mouse.button =
        low == 0 ? MouseButton::kBackward : (low == 1 ? MouseButton::kForward : MouseButton::kNone);
  } else if (low != 3) {
    mouse.button = static_cast<MouseButton>(static_cast<int>(MouseButton::kLeft) + low);
  }
  if (motion) {
    mouse.action = MouseAction::kMotion;
  } else if (release || (low == 3 && (code & 128) == 0)) {
    mouse.action = MouseAction::kRelease;
  }
  return mouse;
}

const char* CursorKeyName(char final) {
  switch (final) {
    case 'A':
      return "up";
    case 'B':
      return "down";
    case 'C':
      return "right";
    case 'D':
      return "left";
    case 'H':
      return "home";
    case 'F':
      return "end";
    case 'P':
      return "f1";
    case 'Q':
      return "f2";
    case 'R':
      return "f3";
    case 'S':
      return "f4";
    default:
      return nullptr;
  }
}

// VT220-style keys: CSI code ~. 1/7 and 4/8 are Home and End in the vt220 and rxvt layouts.
const char* TildeKeyName(int code) {
  static constexpr struct {
    int code;
    const char* name;
  } kKeys[] = {{1, "home"},   {2, "insert"}, {3, "delete"}, {4, "end"},  {5, "pgup"},
               {6, "pgdown"}, {7, "home"},   {8, "end"},    {11, "f1"},  {12, "f2"},
               {13, "f3"},    {14, "f4"},    {15, "f5"},    {17, "f6"},  {18, "f7"},
               {19, "f8"},    {20, "f9"},    {21, "f10"},   {23, "f11"}, {24, "f12"}};
  for (const auto& key : kKeys) {
    if (key.code == code) {
      return key.name;
    }
  }
  return nullptr;
}

}  // namespace term
