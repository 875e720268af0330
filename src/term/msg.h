#pragma once

// The messages a model receives: input from the terminal, the window size, the runtime's own
// control messages and any type the application defines.

#include <any>
#include <chrono>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace term {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;

// One key press, or one bracketed paste.
struct KeyMsg {
  // The name applications compare: "enter", "esc", "tab", "shift+tab", "backspace", "delete",
  // "up", "ctrl+up", "alt+shift+left", "pgup", "home", "f1", "ctrl+c", "alt+x", a typed character
  // as itself ("q", " ", "é"). A paste is named "[" + text + "]", which no binding matches.
  std::string key;
  // The typed character (UTF-8) for character keys, the pasted text for a paste, else empty.
  std::string runes;
  // The key came with the Alt (Meta) modifier; its name then starts with "alt+".
  bool alt = false;
  // The key is a bracketed paste; runes holds the whole text with line breaks as "\n".
  bool paste = false;

  bool operator==(const KeyMsg&) const = default;
};

// Mouse buttons, numbered as the SGR mouse protocol reports them: the wheel is 4 (up) and 5
// (down).
enum class MouseButton {
  kNone = 0,
  kLeft = 1,
  kMiddle = 2,
  kRight = 3,
  kWheelUp = 4,
  kWheelDown = 5,
  kWheelLeft = 6,
  kWheelRight = 7,
  kBackward = 8,
  kForward = 9,
};

enum class MouseAction { kPress, kRelease, kMotion };

// One mouse report; x and y are zero-based cell coordinates (column, row).
struct MouseMsg {
  int x = 0;
  int y = 0;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  MouseAction action = MouseAction::kPress;
  MouseButton button = MouseButton::kNone;

  // True for the four wheel buttons (always reported as presses).
  bool IsWheel() const {
    return button >= MouseButton::kWheelUp && button <= MouseButton::kWheelRight;
  }
  bool operator==(const MouseMsg&) const = default;
};

// The terminal's size in cells: sent once at start and after every resize.
struct WindowSizeMsg {
  int width = 0;
  int height = 0;

  bool operator==(const WindowSizeMsg&) const = default;
};

// Ends the program; produced by the Quit command. Never reaches the model.
struct QuitMsg {};
// Clears the screen and repaints it whole; produced by ClearScreen. Never reaches the model.
struct ClearScreenMsg {};

// Bytes for the terminal itself, written as they are after the next frame (an OSC 52 clipboard
// write, say); produced by Passthrough. Never reaches the model.
struct PassthroughMsg {
  std::string bytes;
};

// A message of a type the application defines, carried by value.
struct AppMsg {
  std::any value;
};

using Msg =
    std::variant<KeyMsg, MouseMsg, WindowSizeMsg, QuitMsg, ClearScreenMsg, PassthroughMsg, AppMsg>;

// Wraps an application value as a message: term::App(SessionsLoadedMsg{...}).
template <typename T>
Msg App(T value) {
  return AppMsg{std::any(std::move(value))};
}

// The message's payload when it holds a T: a runtime type (KeyMsg, MouseMsg, ...) or an
// application type wrapped by App. nullptr otherwise.
template <typename T>
const T* MsgAs(const Msg& msg) {
  if constexpr (std::is_same_v<T, KeyMsg> || std::is_same_v<T, MouseMsg> ||
                std::is_same_v<T, WindowSizeMsg> || std::is_same_v<T, QuitMsg> ||
                std::is_same_v<T, ClearScreenMsg> || std::is_same_v<T, PassthroughMsg> ||
                std::is_same_v<T, AppMsg>) {
    return std::get_if<T>(&msg);
  } else {
    const AppMsg* app = std::get_if<AppMsg>(&msg);
    return app == nullptr ? nullptr : std::any_cast<T>(&app->value);
  }
}

// A one-line description for logs and tests: `key "ctrl+up"`, `key "alt+x" runes "x" alt`,
// `paste "a\nb"`, `mouse 300,4 left press shift`, `size 80x24`, `quit`, `clear`, `app <type>`.
std::string Describe(const Msg& msg);

}  // namespace term
