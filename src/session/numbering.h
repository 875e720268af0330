#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "session/events.h"

namespace session {

// True for an event a user may correct or hide: a visible event that is neither "Start" nor
// "Stop" (in practice a note or a blocker).
bool IsEditableEvent(const SessionEvent& event);

// The numbers by which users address events: the editable events of a parsed list, counted
// from the newest, so number 1 is the last editable event in the file. The status listing, the
// edit command and the terminal UI all number events through this one class.
class EditableEvents {
 public:
  explicit EditableEvents(std::span<const SessionEvent> events);

  // How many events are editable.
  size_t Count() const { return newest_first_.size(); }

  // The positions in the event list of the editable events, newest first: element k is the
  // event numbered k + 1.
  std::span<const size_t> NewestFirst() const { return newest_first_; }

  // The position in the event list of the event numbered number; nullopt outside 1..Count().
  std::optional<size_t> IndexOf(int64_t number) const;

  // The number of the event at position index of the list; 0 when it is not editable.
  size_t NumberOf(size_t index) const;

 private:
  std::vector<size_t> newest_first_;
};

}  // namespace session
