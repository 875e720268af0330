#pragma once

// A framed yes/no question in the bottom block: "y" runs the answer, "n" and "esc" close it,
// "q" goes on to the screen below and every other key is ignored.

#include <functional>
#include <string>

#include "style/style.h"
#include "tui/overlay_stack.h"

namespace tui {

class ConfirmOverlay : public Overlay {
 public:
  struct Options {
    // The question, drawn inside the frame as it is.
    std::string text;
    style::Style box;
    // What "y" does; its command is returned.
    std::function<term::Cmd(Host&)> on_yes;
    // Runs whenever the question closes, whatever closed it.
    std::function<void()> on_close;
    // Loading another session closes the question.
    bool closes_with_session = false;
  };

  explicit ConfirmOverlay(Options options) : options_(std::move(options)) {}

  Layer layer() const override { return Layer::kModal; }
  Placement placement() const override { return Placement::kBottom; }
  Handled HandleKey(const term::KeyMsg& key, Host& host) override;
  std::string View(const Shared& shared) const override;
  void SessionLoaded(const Shared& shared) override;

 private:
  void Finish();

  Options options_;
};

}  // namespace tui
