/*
 * Numbers the editable events by storing their list positions newest first, so a number is a
 * vector index plus one and both lookups read the same vector.
 */
#include "session/numbering.h"

#include <algorithm>
#include <functional>

namespace session {

bool IsEditableEvent(const SessionEvent& event) {
  return !event.IsDeleted && event.Type != "Start" && event.Type != "Stop";
}

EditableEvents::EditableEvents(std::span<const SessionEvent> events) {
  for (size_t i = events.size(); i-- > 0;) {
    if (IsEditableEvent(events[i])) {
      newest_first_.push_back(i);
    }
  }
}

std::optional<size_t> EditableEvents::IndexOf(int64_t number) const {
  if (number < 1 || static_cast<uint64_t>(number) > newest_first_.size()) {
    return std::nullopt;
  }
  return newest_first_[static_cast<size_t>(number - 1)];
}

size_t EditableEvents::NumberOf(size_t index) const {
  // Positions are stored in descending order, so the number follows from a binary search.
  const auto found =
      std::lower_bound(newest_first_.begin(), newest_first_.end(), index, std::greater<>());
  // The search stops at the first position not above index: with {6, 4, 3, 1}, index 5 lands on 4,
  // which differs, so 5 has no number.
  if (found == newest_first_.end() || *found != index) {
    return 0;
  }
  return static_cast<size_t>(found - newest_first_.begin()) + 1;
}

}  // namespace session
