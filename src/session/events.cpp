/*
 * Splits a session body into events in a single pass over its lines, and reads a stop time and a
 * title from such a list. A heading closes the body gathered so far and opens the next event; the
 * completed list goes through applyEdits last, when each possible target has its final body text.
 */
#include "session/events.h"

#include <algorithm>
#include <optional>

#include "base/strings.h"
#include "session/corrections.h"
#include "session/heading.h"
#include "session/store.h"

namespace session {

std::vector<SessionEvent> ParseSessionEvents(std::string_view body) {
  return parseSessionEvents(base::ReplaceAll(body, "\r\n", "\n"));
}

std::vector<SessionEvent> parseSessionEvents(std::string_view body) {
  std::vector<SessionEvent> events;
  std::string lines;
  // This writes to the newest event, so it must run before the next one is added and once more
  // after the last line.
  const auto finish = [&] {
    if (!events.empty()) {
      events.back().Body = std::string(base::TrimSpace(lines));
    }
    lines.clear();
  };
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) {
      end = body.size();
    }
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (std::optional<EventHeading> heading = ParseEventHeading(line)) {
      finish();
      SessionEvent& event = events.emplace_back();
      event.Type = std::move(heading->type);
      event.Time = heading->time.value_or(base::TimePoint{});
      continue;
    }
    // Text before the first heading belongs to no event.
    if (events.empty()) {
      continue;
    }
    // The store gave heading-like body lines a leading space so they would not start events;
    // taking it off again gives back the text as it was written.
    lines.append(UnescapeEventHeading(line));
    lines += '\n';
  }
  finish();
  return applyEdits(std::move(events));
}

std::optional<base::TimePoint> LastStopTime(std::span<const SessionEvent> events) {
  const auto stop = std::find_if(events.rbegin(), events.rend(),
                                 [](const SessionEvent& event) { return event.Type == "Stop"; });
  // Only the last Stop counts: if it has no time, an earlier Stop that has one is not used
  // instead.
  if (stop == events.rend() || stop->Time == base::TimePoint{}) {
    return std::nullopt;
  }
  return stop->Time;
}

std::string TitleFromEvents(std::span<const SessionEvent> events, std::string_view session_id) {
  for (const SessionEvent& event : events) {
    if (event.Type != "Start") {
      continue;
    }
    // A Start with a blank body does not end the search; a later Start can still supply the title.
    if (std::string line = firstNonEmptyLine(event.Body); !line.empty()) {
      return line;
    }
  }
  return std::string(session_id);
}

}  // namespace session
