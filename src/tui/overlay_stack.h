#pragma once

// Overlays: what opens on top of a screen — the command palette and composer, prompts,
// confirmations, the help card, the todo box — kept on one stack. The top of the stack gets keys
// first; an overlay that closes is taken off. Where an overlay sits in the order of key routing
// is its layer, not a flag of the model.

#include <memory>
#include <string>
#include <vector>

#include "term/cmd.h"
#include "term/msg.h"
#include "tui/frame.h"
#include "tui/host.h"
#include "tui/shared.h"

namespace tui {

// What became of a key or a mouse event offered to an overlay.
struct Handled {
  bool taken = true;  // false: it goes on to what lies below
  term::Cmd cmd;
};

inline Handled Taken(term::Cmd cmd = {}) {
  return Handled{true, std::move(cmd)};
}
inline Handled Passed() {
  return Handled{false, {}};
}

class Overlay {
 public:
  // Where the overlay stands in key routing.
  enum class Layer {
    // Takes every key before anything else, "ctrl+c" included (the palette and composer).
    kInput,
    // Closed by the next key, which does nothing else; mouse events are ignored (the help card).
    kDismiss,
    // Gets keys after the message line is dismissed and "ctrl+c" is taken.
    kModal,
  };
  // Where the overlay is drawn.
  enum class Placement {
    // In the block pinned to the bottom of the screen, above the messages.
    kBottom,
    // Centred over the whole screen, which is dimmed.
    kCentred,
  };

  virtual ~Overlay() = default;

  virtual Layer layer() const = 0;
  virtual Placement placement() const = 0;

  virtual Handled HandleKey(const term::KeyMsg& key, Host& host) = 0;
  // A mouse event; passed on unless the overlay uses it.
  virtual Handled HandleMouse(const term::MouseMsg& /*mouse*/, const Frame& /*frame*/,
                              Host& /*host*/) {
    return Passed();
  }
  // A bottom overlay's block, or a centred overlay's card.
  virtual std::string View(const Shared& shared) const = 0;
  // Fits the overlay to the frame about to be drawn.
  virtual void Layout(const Frame& /*frame*/) {}
  // One tick of the cursor blink: toggles the overlay's text cursor; false when it has none.
  virtual bool Blink() { return false; }
  // The terminal changed size.
  virtual void Resized(const Shared& /*shared*/) {}
  // A new session was loaded for the screen below.
  virtual void SessionLoaded(const Shared& /*shared*/) {}
  // The shown session's events changed on disk.
  virtual void SessionRefreshed(const Shared& /*shared*/) {}
  // The overlay closed without running anything (esc and the like).
  virtual void Cancelled(Host& /*host*/) {}

  bool closed() const { return closed_; }

 protected:
  // Marks the overlay closed; the stack lets go of it once the current message is handled.
  void Close() { closed_ = true; }

 private:
  bool closed_ = false;
};

class OverlayStack {
 public:
  void Push(std::unique_ptr<Overlay> overlay) { stack_.push_back(std::move(overlay)); }
  // The top overlay, nullptr when the stack is empty.
  Overlay* Top() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  // Drops every overlay that closed itself.
  void RemoveClosed();
  bool empty() const { return stack_.empty(); }
  // Bottom to top.
  const std::vector<std::unique_ptr<Overlay>>& all() const { return stack_; }

  // The first overlay of type T from the top, nullptr when none is open.
  template <typename T>
  T* Find() const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (auto* found = dynamic_cast<T*>(it->get())) {
        return found;
      }
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<Overlay>> stack_;
};

}  // namespace tui
