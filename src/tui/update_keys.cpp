// Key and mouse routing. The order of precedence follows from the overlay stack: an input on top
// takes every key; a dismissable card or a message line swallows the next key; "ctrl+c" quits;
// then the top overlay, then the screen.

#include "tui/active_session_screen.h"
#include "tui/model.h"

namespace tui {

Handled Model::offerTop(const term::KeyMsg& key) {
  Overlay* top = overlays_.Top();
  Handled handled = top->HandleKey(key, *this);
  if (top->closed() && !handled.cmd) {
    // Closed without anything to run: cancelled, so whatever it was opened for is dropped.
    top->Cancelled(*this);
  }
  return handled;
}

term::Cmd Model::handleKey(const term::KeyMsg& key) {
  Overlay* top = overlays_.Top();
  // An input takes every key, "ctrl+c" and "q" included.
  if (top != nullptr && top->layer() == Overlay::Layer::kInput) {
    Handled handled = offerTop(key);
    shared_.HandoffMsg.clear();
    return handled.cmd;
  }
  // A card or a message on screen is dismissed by the next key, which does nothing else.
  if (top != nullptr && top->layer() == Overlay::Layer::kDismiss) {
    offerTop(key);
    return {};
  }
  if (!shared_.ErrorMessage.empty()) {
    shared_.ErrorMessage.clear();
    return {};
  }
  if (!shared_.NoSessionMsg.empty()) {
    shared_.NoSessionMsg.clear();
    return {};
  }
  if (!(screen().ScrollsByLine() && (key.key == "up" || key.key == "down"))) {
    shared_.lineScroll.stopLineScroll();
  }
  if (key.key == "ctrl+c") {
    return term::Quit();
  }
  if (top != nullptr) {
    if (Handled handled = offerTop(key); handled.taken) {
      return handled.cmd;
    }
  }
  return screen().HandleKey(key, *this);
}

term::Cmd Model::handleMouse(const term::MouseMsg& mouse) {
  for (auto it = overlays_.all().rbegin(); it != overlays_.all().rend(); ++it) {
    Overlay& overlay = **it;
    // A card that any key dismisses ignores the mouse altogether.
    if (overlay.layer() == Overlay::Layer::kDismiss) {
      return {};
    }
    if (Handled handled = overlay.HandleMouse(mouse, frame_, *this); handled.taken) {
      return handled.cmd;
    }
  }
  if (Handled handled = screen().HandleMouse(mouse, *this); handled.taken) {
    return handled.cmd;
  }
  // The wheel scrolls the timeline from any screen that has no use for it (the session list
  // lets it through), so coming back finds the timeline where the wheel left it.
  activeSession().Wheel(mouse);
  return {};
}

}  // namespace tui
