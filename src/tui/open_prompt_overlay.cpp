#include "tui/open_prompt_overlay.h"

#include <algorithm>
#include <string_view>

#include "base/strings.h"
#include "tui/session_commands.h"
#include "tui/text_fit.h"
#include "tui/theme.h"

namespace tui {

namespace {

// Cells the prompt puts around the typed text: " Open session: " before it, the cursor cell and
// a space after it, and the frame.
constexpr std::string_view kOpenPrompt = " Open session: ";
constexpr int kOpenPromptChrome = 15 + 1 + 1 + 2;

}  // namespace

OpenPromptOverlay::OpenPromptOverlay() {
  input_.ShowCursor();
}

Handled OpenPromptOverlay::HandleKey(const term::KeyMsg& key, Host& host) {
  if (key.key == "esc") {
    Close();
  } else if (key.key == "enter") {
    return Taken(handleOpenSessionPrompt(host));
  } else if (key.key == "backspace") {
    input_.DeleteBackward();
  } else if (key.paste || (!key.runes.empty() && !key.alt)) {
    // Text only: whole characters typed or pasted; named keys ("up", "tab") have no runes.
    input_.Update(key);
  }
  return Taken();
}

term::Cmd OpenPromptOverlay::handleOpenSessionPrompt(Host& host) {
  std::string message(base::TrimSpace(input_.Value()));
  Close();
  Shared& shared = host.shared();
  if (message.empty()) {
    shared.ErrorMessage = "Usage: type a session message";
    return {};
  }
  return createSessionCmd(shared.Store, shared.Root, shared.Config, shared.wallClock, shared.getenv,
                          std::move(message));
}

std::string OpenPromptOverlay::View(const Shared& shared) const {
  return renderOpenSessionPrompt(input_, shared);
}

bool OpenPromptOverlay::Blink() {
  input_.Blink();
  return true;
}

void OpenPromptOverlay::SessionLoaded(const Shared& /*shared*/) {
  Close();
}

std::string renderOpenSessionPrompt(const widgets::TextInput& input, const Shared& shared) {
  const std::string cursor =
      input.CursorVisible() ? cursorStyle.Render(" ", shared.profile) : std::string();
  const std::string text = input.Value();
  // The end of the input, where typing happens, stays inside the screen.
  const std::string shown =
      shared.Width > 0 ? renderInputTail(text, std::max(shared.Width - kOpenPromptChrome, 1))
                       : text;
  return promptBoxStyle.Render(std::string(kOpenPrompt) + shown + cursor + " ", shared.profile);
}

}  // namespace tui
