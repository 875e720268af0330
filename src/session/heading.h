#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace session {

// An event heading line of a session body: its type and, when the heading carries one, its time
// (to the minute, UTC).
struct EventHeading {
  std::string type;
  std::optional<base::TimePoint> time;
};

// The heading when line is an event heading: "## " and then, trimmed, a known event type alone
// or a type, " - " and "YYYY-MM-DD H:MM UTC" (hour of one or two digits) naming a real date and
// time; nullopt for every other line.
std::optional<EventHeading> ParseEventHeading(std::string_view line);

// The heading text of an appended event, "\n## <type> - YYYY-MM-DD HH:MM UTC\n", with the
// time truncated to the minute.
std::string FormatEventHeading(std::string_view type, base::TimePoint time);

// The body with every line that ParseEventHeading would take for a heading, also after leading
// spaces, given one more leading space, so that text pasted into a note can never start an event
// of its own and UnescapeEventHeading can restore every such line exactly.
std::string EscapeEventHeadings(std::string_view body);

// The body line as it was before EscapeEventHeadings: a line of spaces followed by an event
// heading loses one space; every other line is returned unchanged.
std::string_view UnescapeEventHeading(std::string_view line);

}  // namespace session
