#pragma once

// A screen: what fills the terminal above the bottom block — the active session (or the
// no-session screen), the session list, the handoff preview. One is shown at a time; each owns
// its state, handles the keys the overlays left it, lays itself out for a frame and draws.

#include <string>

#include "term/cmd.h"
#include "term/msg.h"
#include "tui/frame.h"
#include "tui/host.h"
#include "tui/keymap.h"
#include "tui/overlay_stack.h"
#include "tui/shared.h"

namespace tui {

class Screen {
 public:
  virtual ~Screen() = default;

  // A key no overlay took; the command to run, or none.
  virtual term::Cmd HandleKey(const term::KeyMsg& key, Host& host) = 0;
  // A mouse event no overlay took: whether the screen used it, and the command to run.
  virtual Handled HandleMouse(const term::MouseMsg& /*mouse*/, Host& /*host*/) { return Passed(); }

  // Lays the screen out for frame (its bottom block known); the number of lines it will draw
  // above its padding.
  virtual int Layout(const Frame& frame, const Shared& shared) = 0;
  // The lines above the bottom block; the model pads them down to the block.
  virtual std::string View(const Frame& frame, const Shared& shared) const = 0;
  // The footer hint of the screen's keys at a screen width, before cutting.
  virtual std::string FooterHint(const Shared& shared, int width) const = 0;

  // The text cursor's blink timer fired: flips the phase of the screen's open input; whether one
  // is open (and so wants the next tick).
  virtual bool Blink() { return false; }

  // Whether "up" and "down" scroll this screen by lines (and so keep the key-repeat limit).
  virtual bool ScrollsByLine() const { return false; }

  // Whether the screen draws the message lines and the footer (Frame::footer) itself, inside its
  // own layout; the bottom block then holds only the bottom overlays.
  virtual bool DrawsMessagesAndFooter() const { return false; }

  // Whether the screen has work left that it does a slice at a time between messages (a big
  // document rendered past its first screen); the model then keeps handing it IdleWork.
  virtual bool HasIdleWork() const { return false; }
  // One slice of that work, a few milliseconds long.
  virtual void IdleWork() {}

  // A session was loaded: the shared session and events were replaced.
  virtual void SessionLoaded(const Shared& /*shared*/) {}
  // The shown session's events changed on disk.
  virtual void SessionRefreshed(const Shared& /*shared*/) {}
  // The terminal changed size.
  virtual void Resized(const Shared& /*shared*/) {}
};

}  // namespace tui
