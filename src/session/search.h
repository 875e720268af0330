#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/text_search.h"
#include "base/time.h"
#include "session/events.h"
#include "session/session.h"
#include "session/store.h"

namespace session {

// One line of a session's start message, notes or blockers that holds the text searched for.
struct SearchHit {
  std::string Type;        // "Start", "Note" or "Blocker"
  size_t Number = 0;       // the event's number as the status listing shows it; 0 for "Start"
  base::TimePoint Time{};  // the event's time; the session's start for its start message
  std::string Line;        // the line, trimmed
  std::vector<base::TextRange> Matches;  // where the text occurs in Line
};

// The hits of one session, in file order.
struct SessionHits {
  SessionRecord Record;
  std::string Title;  // TitleFromEvents of the session
  std::vector<SearchHit> Hits;
};

// What to search for and where.
struct SearchQuery {
  std::string Text;                      // found regardless of case
  std::string SessionID;                 // only this session; every session when empty
  std::optional<base::TimePoint> Since;  // only lines of events at or after this time
};

// The lines of the start message, the notes and the blockers of a session's parsed events that
// hold the finder's text, with corrections applied and hidden events left out; the start
// message's lines carry the time started.
std::vector<SearchHit> SearchEvents(std::span<const SessionEvent> events, base::TimePoint started,
                                    const base::CaseInsensitiveFinder& finder,
                                    std::optional<base::TimePoint> since);

// The sessions with at least one hit, latest started first, reading each session file once.
// Fails with the store's errors: a named session's unchanged (a missing one carries
// std::errc::no_such_file_or_directory), another as "SearchSessions: read <id>: <error>".
base::Result<std::vector<SessionHits>> SearchSessions(const Store& store, const SearchQuery& query);

}  // namespace session
