#pragma once

// The command palette and its composer on the overlay stack: drawn in the bottom block, taking
// every key while open, closing itself when the palette closes.

#include <functional>
#include <string>

#include "tui/overlay_stack.h"
#include "tui/palette.h"

namespace tui {

class PaletteOverlay : public Overlay {
 public:
  enum Mode { kCommandLine, kComposer };

  // The one-line palette starts with "/" typed; the composer starts empty. session_closed says
  // the shown session is closed or there is none, which hides the commands that write to it;
  // clipboard says where the clipboard programs are.
  PaletteOverlay(Mode mode, bool session_closed, platform::ClipboardEnv clipboard = {});

  Layer layer() const override { return Layer::kInput; }
  Placement placement() const override { return Placement::kBottom; }
  Handled HandleKey(const term::KeyMsg& key, Host& host) override;
  // The composer ignores the mouse; the one-line palette finds its rows from the frame.
  Handled HandleMouse(const term::MouseMsg& mouse, const Frame& frame, Host& host) override;
  std::string View(const Shared& shared) const override;
  void Layout(const Frame& frame) override;
  bool Blink() override;
  void SessionRefreshed(const Shared& shared) override;
  void Cancelled(Host& host) override;

  // Runs when the palette closes without running anything.
  void OnCancel(std::function<void()> on_cancel) { on_cancel_ = std::move(on_cancel); }

  CommandPalette& palette() { return palette_; }
  const CommandPalette& palette() const { return palette_; }

 private:
  CommandPalette palette_;
  std::function<void()> on_cancel_;
};

}  // namespace tui
