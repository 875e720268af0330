#pragma once

// The one-line prompt of the no-session screen that opens a new session with the typed message.

#include <string>

#include "tui/overlay_stack.h"
#include "widgets/text_input.h"

namespace tui {

class OpenPromptOverlay : public Overlay {
 public:
  OpenPromptOverlay();

  Layer layer() const override { return Layer::kModal; }
  Placement placement() const override { return Placement::kBottom; }
  // Typed characters and pastes go into the message and "backspace" removes its last character;
  // "enter" opens the session and "esc" closes the prompt; every other key is ignored.
  Handled HandleKey(const term::KeyMsg& key, Host& host) override;
  std::string View(const Shared& shared) const override;
  bool Blink() override;
  // Whatever was loaded, the prompt has done its part.
  void SessionLoaded(const Shared& shared) override;

  const widgets::TextInput& input() const { return input_; }

 private:
  // The trimmed message: the command opening the session, or none (with the usage line in
  // ErrorMessage) when it is blank.
  term::Cmd handleOpenSessionPrompt(Host& host);

  widgets::TextInput input_;
};

// The framed prompt: " Open session: ", the end of the typed text that fits the screen, the
// cursor cell while the cursor is in its visible phase, and a space.
std::string renderOpenSessionPrompt(const widgets::TextInput& input, const Shared& shared);

}  // namespace tui
