#pragma once

// What a screen or an overlay may ask of the application that hosts it. Screens and overlays own
// their state; everything that reaches beyond it — the shared state, the screen shown, the
// overlay stack, the blink timer — goes through here.

#include <memory>

#include "term/cmd.h"
#include "tui/messages.h"
#include "tui/shared.h"

namespace tui {

class Overlay;

class Host {
 public:
  virtual ~Host() = default;
  virtual Shared& shared() = 0;
  // Shows v: a change of screen stops line scrolling and clears the transient messages.
  virtual void setView(tui::View v) = 0;
  // Puts overlay on top of the stack, where it gets keys first.
  virtual void Push(std::unique_ptr<Overlay> overlay) = 0;
  // The timeline goes back to where it was when it was last shown, within its range.
  virtual void restoreActiveSessionScroll() = 0;
  // Opens the todo overlay on top, which loads the list.
  virtual term::Cmd openTodoView() = 0;
  // The blink timer of the text cursor, unless one is already on its way.
  virtual term::Cmd armCursorTick() = 0;
};

}  // namespace tui
