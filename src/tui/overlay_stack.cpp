/*
 * Erases closed overlays at any depth, keeping the rest in order; pointers from Top or Find to an
 * erased one dangle afterwards.
 */
#include "tui/overlay_stack.h"

#include <algorithm>

namespace tui {

void OverlayStack::RemoveClosed() {
  stack_.erase(
      std::remove_if(stack_.begin(), stack_.end(),
                     [](const std::unique_ptr<Overlay>& overlay) { return overlay->closed(); }),
      stack_.end());
}

}  // namespace tui
