#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "session/events.h"

namespace session {

// "<type> HH:MM" with the hour and minute of time in UTC: how an Edit names its target.
std::string editTargetHeader(std::string_view type, base::TimePoint time);

// The position of the nearest event before position edit whose target header is header and,
// when original is not empty, whose current body is exactly original; nullopt when there is
// none. Start, Stop and Edit events are never targets.
std::optional<size_t> findEditTarget(std::span<const SessionEvent> events, size_t edit,
                                     std::string_view header, std::string_view original);

// findEditTarget for the many corrections of one list: the possible targets are grouped by the
// minute of the day once, so each search visits only the events of its header's minute. The
// events must outlive the index; their bodies may change between searches, their types and
// times must not.
class EditTargetIndex {
 public:
  explicit EditTargetIndex(std::span<const SessionEvent> events);

  // What findEditTarget(events, edit, header, original) returns.
  std::optional<size_t> Find(size_t edit, std::string_view header, std::string_view original) const;

 private:
  std::span<const SessionEvent> events_;
  std::vector<size_t> group_starts_;  // group m is positions_[group_starts_[m], [m + 1])
  std::vector<size_t> positions_;     // ascending within each group
};

}  // namespace session
