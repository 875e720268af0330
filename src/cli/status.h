#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/time.h"
#include "cli/palette.h"
#include "config/display_time.h"
#include "session/events.h"
#include "session/session.h"
#include "todo/todo.h"

namespace cli {

// An event as the status listing numbers it: number is what `edit` takes, 0 for an event that
// has none.
struct NumberedEvent {
  size_t number = 0;
  const session::SessionEvent* event = nullptr;
};

// The newest limit editable events (all of them when limit is 0), newest first, numbered from 1
// through the one numbering of editable events.
std::vector<NumberedEvent> recentStatusEvents(std::span<const session::SessionEvent> events,
                                              int64_t limit);

// Every visible blocker in file order, whatever the limit, each with its number.
std::vector<NumberedEvent> statusBlockers(std::span<const session::SessionEvent> events);

// The whole output of `tavrin status` for a session: its header lines (the branch marked active
// or closed, the duration until now or until the session stopped), the recentStatusEvents, the
// statusBlockers, and the todos (done ones first). Never fails.
std::string renderStatus(const Palette& palette, const session::SessionRecord& record,
                         std::span<const session::SessionEvent> events, int64_t limit,
                         base::TimePoint now, const config::DisplayTimeFormatter& formatter,
                         std::span<const todo::Item> todos);

// "name <email>", the name or the e-mail alone when the other is blank, "(unknown)" for neither.
std::string formatStatusAuthor(std::string_view name, std::string_view email);

// A duration rounded to the whole minute as "1d 2h", "1h 30m", "5m" or "less than 1m"; days drop
// the minutes and a negative duration counts as zero.
std::string formatStatusDuration(std::chrono::nanoseconds duration);

// The first non-blank line of the first Start event that has one, trimmed; else the session ID.
std::string statusSessionTitle(std::span<const session::SessionEvent> events,
                               std::string_view session_id);

// The body on one line with white-space runs made single spaces; "(empty)" for a blank body.
std::string oneLineStatusBody(std::string_view text);

}  // namespace cli
