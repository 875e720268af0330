/*
 * Forwards keys and mouse events to the palette it owns, whose Open flag decides how long the
 * overlay lasts: when an update leaves it false, the overlay closes itself but still returns the
 * command that update produced. Layout passes on the frame's size, and SessionRefreshed replaces
 * the closed flag given at construction.
 */
#include "tui/palette_overlay.h"

namespace tui {

PaletteOverlay::PaletteOverlay(Mode mode, bool session_closed, platform::ClipboardEnv clipboard) {
  palette_.OpenPalette();
  palette_.clipboardEnv = std::move(clipboard);
  if (mode == kCommandLine) {
    palette_.Input.SetValue("/");
    palette_.SessionClosed = session_closed;
  } else {
    palette_.EnterEditing("", false);
  }
}

Handled PaletteOverlay::HandleKey(const term::KeyMsg& key, Host& /*host*/) {
  term::Cmd cmd = palette_.Update(key);
  if (!palette_.Open) {
    Close();
  }
  return Taken(std::move(cmd));
}

Handled PaletteOverlay::HandleMouse(const term::MouseMsg& mouse, const Frame& frame,
                                    Host& /*host*/) {
  if (palette_.MultiLine) {
    return Taken();
  }
  // The palette's list frame opens the bottom block, so its first command is one row lower.
  palette_.SetOffset(frame.bottomRow() + 1);
  term::Cmd cmd = palette_.Update(mouse);
  if (!palette_.Open) {
    Close();
  }
  return Taken(std::move(cmd));
}

std::string PaletteOverlay::View(const Shared& shared) const {
  return palette_.View(shared.profile);
}

void PaletteOverlay::Layout(const Frame& frame) {
  palette_.SetWidth(frame.width);
  palette_.SetHeight(frame.height);
}

bool PaletteOverlay::Blink() {
  palette_.CursorVisible = !palette_.CursorVisible;
  return true;
}

void PaletteOverlay::SessionRefreshed(const Shared& shared) {
  // No session counts as closed; testing for null first keeps Closed from being read through a
  // null pointer.
  palette_.SessionClosed = !shared.ActiveSession || shared.ActiveSession->Closed;
}

void PaletteOverlay::Cancelled(Host& /*host*/) {
  // Setting a callback is optional, and calling an empty std::function would throw.
  if (on_cancel_) {
    on_cancel_();
  }
}

}  // namespace tui
