#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "cli/palette.h"
#include "config/display_time.h"
#include "session/events.h"
#include "session/session.h"
#include "session/store.h"

namespace cli {

// Whether the list shows the record: open (when active_only) and with a branch that contains
// branch ignoring ASCII case (when branch is not empty).
bool listShows(const session::SessionRecord& record, bool active_only, std::string_view branch);

// The entries, in order, whose records listShows keeps: open (when active_only) and on a branch
// that contains branch ignoring ASCII case (when branch is not empty).
template <typename Entry>
std::vector<Entry> filterListSessions(std::vector<Entry> entries, bool active_only,
                                      std::string_view branch) {
  std::erase_if(entries, [&](const Entry& entry) {
    return !listShows(session::RecordIn(entry), active_only, branch);
  });
  return entries;
}

// A session as the list shows it: its record and its events.
struct ListedSession {
  session::SessionRecord record;
  std::vector<session::SessionEvent> events;
};

// The sessions with their events parsed from their bodies, in order.
std::vector<ListedSession> listedSessions(std::vector<session::SessionFile> files);

// The session's title as sessionTitle gives it, from its events: the first non-blank line of its
// first Start event, else the ID.
std::string listSessionTitle(std::span<const session::SessionEvent> events, std::string_view id);

// The output of `tavrin list`: "Sessions" and one block per session (title and ID, branch and
// state, start time, duration) separated by empty lines, or the "No sessions found." line.
std::string renderListTable(const Palette& palette,
                            const std::vector<session::SessionSummary>& sessions,
                            base::TimePoint now, const config::DisplayTimeFormatter& formatter);

// How long the session ran: until now while it is open, until stopped once closed; "-" when a
// closed session has no stop time or stops before it started.
std::string formatSessionDuration(const session::SessionRecord& record,
                                  std::optional<base::TimePoint> stopped, base::TimePoint now);

// How long the session ran: until now while it is open, until its last Stop event once closed;
// "-" when a closed session's events are unknown (nullopt: its file could not be read), hold no
// timed Stop event, or stop before it started.
std::string computeListDuration(std::optional<std::span<const session::SessionEvent>> events,
                                base::TimePoint now, const session::SessionRecord& record);

// The terminal-safe form of text (base::TerminalSafe) when it fits in width terminal cells, else
// that form cut with "…" to fit.
std::string truncateListField(std::string_view text, int width);

}  // namespace cli
