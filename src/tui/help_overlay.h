#pragma once

// The help card laid over the dimmed screen; the next key closes it and does nothing else.

#include <memory>
#include <string>
#include <vector>

#include "tui/keymap.h"
#include "tui/overlay_stack.h"

namespace tui {

class HelpOverlay : public Overlay {
 public:
  Layer layer() const override { return Layer::kDismiss; }
  Placement placement() const override { return Placement::kCentred; }
  Handled HandleKey(const term::KeyMsg& key, Host& host) override;
  std::string View(const Shared& shared) const override;
};

// The action of the key that opens the card, for any screen's keymap.
template <typename Owner>
term::Cmd ShowHelp(Owner& /*owner*/, Host& host, const term::KeyMsg& /*key*/) {
  host.Push(std::make_unique<HelpOverlay>());
  return {};
}

// The framed help card for the screen's size: every screen's keys and the slash commands, in
// two columns, one column, or compact on a short screen.
std::string renderHelpOverlay(const Shared& shared);

// The entries, one line each ("  key desc"), every line padded or wrapped to width cells.
std::string renderHelpEntries(int width, const std::vector<keyEntry>& entries,
                              style::ColorProfile profile);

}  // namespace tui
