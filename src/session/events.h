#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"

namespace session {

// One event of a session journal, as read back with every correction applied.
struct SessionEvent {
  std::string Type;               // "Start", "Note", "Blocker", "Stop" or "Edit"
  base::TimePoint Time{};         // from the heading, to the minute; zero without a time
  std::string Body;               // the event's text, trimmed; empty once hidden
  bool IsDeleted = false;         // hidden by a later correction
  base::TimePoint CorrectedAt{};  // time of the latest correction; zero if never corrected
};

// The events of a session body (the text after the front matter) in file order, with "\r\n"
// read as "\n", corrections applied and the Edit events removed. Never fails: text before the
// first heading is dropped and any other line is body text of the event before it.
std::vector<SessionEvent> ParseSessionEvents(std::string_view body);

// ParseSessionEvents without the line-ending normalisation, for text that is already clean.
std::vector<SessionEvent> parseSessionEvents(std::string_view body);

// The time of the last "Stop" event in file order; nullopt without one or when it has no time.
std::optional<base::TimePoint> LastStopTime(std::span<const SessionEvent> events);

// The first non-blank line, trimmed, of the first "Start" event that has one; else session_id.
std::string TitleFromEvents(std::span<const SessionEvent> events, std::string_view session_id);

}  // namespace session
