/*
 * Routes the keys of an open question and closes it through Finish, whether a key or a loaded
 * session ends it.
 */
#include "tui/confirm_overlay.h"

namespace tui {

Handled ConfirmOverlay::HandleKey(const term::KeyMsg& key, Host& host) {
  if (key.key == "y") {
    term::Cmd cmd = options_.on_yes ? options_.on_yes(host) : term::Cmd();
    // The answer has run by now, while the question was still open; on_close follows it.
    Finish();
    return Taken(std::move(cmd));
  }
  if (key.key == "n" || key.key == "esc") {
    Finish();
    return Taken();
  }
  // "q" still quits from under the question.
  if (key.key == "q") {
    return Passed();
  }
  return Taken();
}

std::string ConfirmOverlay::View(const Shared& shared) const {
  return options_.box.Render(options_.text, shared.profile);
}

void ConfirmOverlay::SessionLoaded(const Shared& /*shared*/) {
  if (options_.closes_with_session) {
    Finish();
  }
}

void ConfirmOverlay::Finish() {
  // A repeated call stops here, so on_close runs once.
  if (closed()) {
    return;
  }
  Close();
  if (options_.on_close) {
    options_.on_close();
  }
}

}  // namespace tui
