/*
 * Finds text in session files and returns the matching lines grouped by session. SearchSessions
 * settles which ids to read, then passes each file through SearchSession, which parses it and lets
 * SearchEvents collect the hits. Sessions without hits are dropped, and the first file that can't
 * be read ends the search with an error instead of a partial result.
 */
#include "session/search.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "session/numbering.h"

namespace session {

namespace {

bool IsSearched(const SessionEvent& event) {
  return !event.IsDeleted &&
         (event.Type == "Start" || event.Type == "Note" || event.Type == "Blocker");
}

// The hits of one session file, parsed once.
SessionHits SearchSession(SessionFile file, const base::CaseInsensitiveFinder& finder,
                          std::optional<base::TimePoint> since) {
  const std::vector<SessionEvent> events = ParseSessionEvents(file.body);
  // Only the record is moved out of file, so from here on the ID and start time must be read from
  // hits.Record.
  SessionHits hits{std::move(file.record), "", {}};
  hits.Title = TitleFromEvents(events, hits.Record.ID);
  hits.Hits = SearchEvents(events, hits.Record.Started, finder, since);
  return hits;
}

}  // namespace

std::vector<SearchHit> SearchEvents(std::span<const SessionEvent> events, base::TimePoint started,
                                    const base::CaseInsensitiveFinder& finder,
                                    std::optional<base::TimePoint> since) {
  std::vector<SearchHit> hits;
  // Built from the full list, before any filtering, so a hit keeps the same number whatever since
  // or the text excludes.
  const EditableEvents numbering(events);
  for (size_t i = 0; i < events.size(); ++i) {
    const SessionEvent& event = events[i];
    if (!IsSearched(event)) {
      continue;
    }
    const base::TimePoint time = event.Type == "Start" ? started : event.Time;
    if (since && time < *since) {
      continue;
    }
    for (const std::string_view raw_line : base::Split(event.Body, "\n")) {
      const std::string_view line = base::TrimSpace(raw_line);
      // Matching runs on the trimmed line, so the ranges are offsets into the stored Line and not
      // into the raw body. A line with several matches still gives one hit.
      std::vector<base::TextRange> matches = finder.FindAll(line);
      if (matches.empty()) {
        continue;
      }
      hits.push_back(
          {event.Type, numbering.NumberOf(i), time, std::string(line), std::move(matches)});
    }
  }
  return hits;
}

base::Result<std::vector<SessionHits>> SearchSessions(const Store& store,
                                                      const SearchQuery& query) {
  const base::CaseInsensitiveFinder finder(query.Text);
  std::vector<std::string> ids;
  if (query.SessionID.empty()) {
    base::Result<std::vector<std::string>> all = store.SessionIDs();
    if (!all) {
      return all.error();
    }
    ids = *std::move(all);
  } else {
    ids.push_back(query.SessionID);
  }
  // Each file is searched as soon as it is read and only its hits are kept, so memory follows
  // the hits rather than the size of the journal.
  std::vector<SessionHits> found;
  for (const std::string& id : ids) {
    base::Result<SessionFile> file = store.ReadSession(id);
    if (!file) {
      if (!query.SessionID.empty()) {
        return file.error();
      }
      return base::Error::WithCauses(
          fmt::format("SearchSessions: read {}: {}", id, file.error().message()), {file.error()});
    }
    SessionHits hits = SearchSession(*std::move(file), finder, query.Since);
    if (!hits.Hits.empty()) {
      found.push_back(std::move(hits));
    }
  }
  // Sessions with equal start times keep the order in which their ids were read.
  std::stable_sort(found.begin(), found.end(), [](const SessionHits& a, const SessionHits& b) {
    return a.Record.Started > b.Record.Started;
  });
  return found;
}

}  // namespace session
