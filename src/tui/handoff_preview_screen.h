#pragma once

// The handoff preview screen. It holds the document to preview, which is not drawn yet: the
// screen shows a placeholder line; "q" and "esc" leave it and "?" opens the help card.

#include <string>
#include <utility>

#include "tui/keymap.h"
#include "tui/screen.h"

namespace tui {

class HandoffPreviewScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override;
  int Layout(const Frame& frame, const Shared& shared) override;
  std::string View(const Frame& frame, const Shared& shared) const override;
  std::string FooterHint(const Shared& shared, int width) const override;
  bool ScrollsByLine() const override { return true; }

  static const Keymap<HandoffPreviewScreen>& handoffPreviewKeymap();

  // Takes the handoff document (Markdown) to preview.
  void Show(std::string content) { content_ = std::move(content); }
  // The document previewed; empty before the first.
  const std::string& Content() const { return content_; }

 private:
  std::string content_;
};

}  // namespace tui
