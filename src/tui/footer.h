#pragma once

// The one-line key hint at the bottom of every view.

#include <string>

namespace tui {

class Model;

// The current view's key hint, the short form below 80 cells, cut to Width (below 1 counts as
// 1) and rendered muted.
std::string renderFooter(const Model& m);

}  // namespace tui
