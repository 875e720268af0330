#pragma once

// The help card laid over the screen while ShowHelp is set.

#include <string>

namespace tui {

class Model;

// The framed help card: its title and the line saying any key dismisses it.
std::string renderHelpOverlay(const Model& m);

// screen with the help card centred over it and the rest dimmed; the card alone before the
// terminal's size is known.
std::string renderHelpOverView(const std::string& screen, const Model& m);

}  // namespace tui
