/*
 * Resolves the header an Edit carries, such as "Note 09:05", to the position of the event it
 * corrects. The header is split once into a type and a minute of the day, and candidates are then
 * tried backwards from the edit, so the nearest earlier match wins. One match test serves both the
 * linear search and the index, which differ only in the positions they visit. Dates play no part
 * in a match.
 */
#include "session/edit_target.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace session {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Flooring to the day keeps the result within 0 to 1439 even for times before the epoch, as the
// index needs for its subscripts.
int MinuteOfDay(base::TimePoint time) {
  const auto since_midnight =
      std::chrono::floor<std::chrono::minutes>(time) - std::chrono::floor<std::chrono::days>(time);
  return static_cast<int>(since_midnight.count());
}

bool CanBeTarget(const SessionEvent& event) {
  return event.Type != "Start" && event.Type != "Stop" && event.Type != "Edit";
}

// A target header taken apart once, so that a search compares a type and a number per event
// instead of formatting each event's header.
struct TargetKey {
  std::string_view type;
  int minute_of_day = -1;  // -1: no event has this header

  explicit TargetKey(std::string_view header) {
    // "<type> HH:MM", exactly as editTargetHeader writes it.
    constexpr size_t kClockSize = 6;
    if (header.size() < kClockSize) {
      return;
    }
    const std::string_view clock = header.substr(header.size() - kClockSize);
    const auto digit = [&](size_t i) { return clock[i] >= '0' && clock[i] <= '9'; };
    if (clock[0] != ' ' || clock[3] != ':' || !digit(1) || !digit(2) || !digit(4) || !digit(5)) {
      return;
    }
    const int hour = (clock[1] - '0') * 10 + (clock[2] - '0');
    const int minute = (clock[4] - '0') * 10 + (clock[5] - '0');
    if (hour > 23 || minute > 59) {
      return;
    }
    // For "Note 14:05" this leaves "Note" and 14 * 60 + 5 = 845. Each early return above keeps
    // minute_of_day at -1.
    type = header.substr(0, header.size() - kClockSize);
    minute_of_day = hour * 60 + minute;
  }
};

bool IsTarget(const SessionEvent& event, const TargetKey& key, std::string_view original) {
  return CanBeTarget(event) && event.Type == key.type &&
         MinuteOfDay(event.Time) == key.minute_of_day &&
         (original.empty() || event.Body == original);
}

}  // namespace

std::string editTargetHeader(std::string_view type, base::TimePoint time) {
  const int minute_of_day = MinuteOfDay(time);
  return fmt::format("{} {:02}:{:02}", type, minute_of_day / 60, minute_of_day % 60);
}

std::optional<size_t> findEditTarget(std::span<const SessionEvent> events, size_t edit,
                                     std::string_view header, std::string_view original) {
  const TargetKey key(header);
  if (key.minute_of_day < 0) {
    return std::nullopt;
  }
  // The clamp lets an edit past the end search the whole list. The test decrements i before the
  // body runs, so position edit itself is not examined and 0 ends the loop at once.
  for (size_t i = std::min(edit, events.size()); i-- > 0;) {
    if (IsTarget(events[i], key, original)) {
      return i;
    }
  }
  return std::nullopt;
}

EditTargetIndex::EditTargetIndex(std::span<const SessionEvent> events)
    : events_(events), group_starts_(kMinutesPerDay + 1, 0) {
  // A counting sort by minute keeps the positions of each group in file order.
  std::vector<int> minutes(events.size(), -1);
  for (size_t i = 0; i < events.size(); ++i) {
    if (CanBeTarget(events[i])) {
      minutes[i] = MinuteOfDay(events[i].Time);
      // Counting one slot to the right makes the running sum turn slot m into the start of group
      // m: two targets at minute 0 and one at minute 1 give 0, 2, 1 and then 0, 2, 3.
      ++group_starts_[static_cast<size_t>(minutes[i]) + 1];
    }
  }
  std::partial_sum(group_starts_.begin(), group_starts_.end(), group_starts_.begin());
  positions_.resize(group_starts_.back());
  // Write cursors are a copy because Find still needs the unmoved starts.
  std::vector<size_t> next(group_starts_.begin(), group_starts_.end() - 1);
  for (size_t i = 0; i < events.size(); ++i) {
    if (minutes[i] >= 0) {
      positions_[next[static_cast<size_t>(minutes[i])]++] = i;
    }
  }
}

std::optional<size_t> EditTargetIndex::Find(size_t edit, std::string_view header,
                                            std::string_view original) const {
  const TargetKey key(header);
  if (key.minute_of_day < 0) {
    return std::nullopt;
  }
  const auto group = static_cast<size_t>(key.minute_of_day);
  const auto group_begin = positions_.begin() + static_cast<std::ptrdiff_t>(group_starts_[group]);
  const auto group_end = positions_.begin() + static_cast<std::ptrdiff_t>(group_starts_[group + 1]);
  // The bound is the first position not below edit, so stepping back before each read visits only
  // earlier events, nearest first.
  for (auto it = std::lower_bound(group_begin, group_end, edit); it != group_begin;) {
    --it;
    if (IsTarget(events_[*it], key, original)) {
      return *it;
    }
  }
  return std::nullopt;
}

}  // namespace session
