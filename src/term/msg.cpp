/*
 * Turns a message into one line of text. Describe dispatches on the variant through std::visit,
 * and Describer has an overload for each alternative, so a type added to Msg needs one here before
 * this compiles. The two name helpers spell out the enums of a mouse report.
 */
#include "term/msg.h"

#include <fmt/format.h>

#include "base/strings.h"

namespace term {

namespace {

const char* ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::kNone:
      return "none";
    case MouseButton::kLeft:
      return "left";
    case MouseButton::kMiddle:
      return "middle";
    case MouseButton::kRight:
      return "right";
    case MouseButton::kWheelUp:
      return "wheelup";
    case MouseButton::kWheelDown:
      return "wheeldown";
    case MouseButton::kWheelLeft:
      return "wheelleft";
    case MouseButton::kWheelRight:
      return "wheelright";
    case MouseButton::kBackward:
      return "backward";
    case MouseButton::kForward:
      return "forward";
  }
  // Reached only by a value that matches no enumerator, such as 10 cast to MouseButton.
  return "?";
}

const char* ActionName(MouseAction action) {
  switch (action) {
    case MouseAction::kPress:
      return "press";
    case MouseAction::kRelease:
      return "release";
    case MouseAction::kMotion:
      return "motion";
  }
  return "?";
}

struct Describer {
  std::string operator()(const KeyMsg& key) const {
    // A paste returns here, so its bracketed key name and its alt flag are left out of the text.
    if (key.paste) {
      return "paste " + base::Quote(key.runes);
    }
    std::string out = "key " + base::Quote(key.key);
    if (!key.runes.empty()) {
      out += " runes " + base::Quote(key.runes);
    }
    if (key.alt) {
      out += " alt";
    }
    return out;
  }
  std::string operator()(const MouseMsg& mouse) const {
    std::string out = fmt::format("mouse {},{} {} {}", mouse.x, mouse.y, ButtonName(mouse.button),
                                  ActionName(mouse.action));
    if (mouse.shift) {
      out += " shift";
    }
    if (mouse.alt) {
      out += " alt";
    }
    if (mouse.ctrl) {
      out += " ctrl";
    }
    return out;
  }
  std::string operator()(const WindowSizeMsg& size) const {
    return fmt::format("size {}x{}", size.width, size.height);
  }
  std::string operator()(const QuitMsg&) const { return "quit"; }
  std::string operator()(const ClearScreenMsg&) const { return "clear"; }
  std::string operator()(const PassthroughMsg& msg) const {
    // Only the byte count is printed, which keeps raw escape sequences out of the output.
    return "passthrough " + std::to_string(msg.bytes.size()) + " bytes";
  }
  std::string operator()(const AppMsg& app) const {
    // The type name is implementation-defined and may be mangled, so its exact text varies between
    // compilers.
    return std::string("app ") + app.value.type().name();
  }
};

}  // namespace

std::string Describe(const Msg& msg) {
  return std::visit(Describer{}, msg);
}

}  // namespace term
