// The search command: one text looked for in the start messages, notes and blockers of every
// session.
#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "base/strings.h"
#include "cli/body_input.h"
#include "cli/handlers.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/runtime.h"
#include "session/search.h"

namespace cli {

namespace {

// Also the answer to a search text made up of nothing but whitespace.
constexpr std::string_view kSearchNeedsText =
    "search requires the text to look for. Run \"tavrin search <text>\" to search every "
    "session.";

// The date of text written as YYYY-MM-DD; nullopt for anything else.
std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
  // The length test comes first because it makes the two index reads and the fixed offsets used
  // below valid.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  // Accepts digits only, so a sign or space inside a part rejects the whole date. At most four
  // digits are read, so value cannot overflow.
  const auto number = [text](size_t at, size_t length) -> std::optional<int> {
    int value = 0;
    for (const char c : text.substr(at, length)) {
      if (c < '0' || c > '9') {
        return std::nullopt;
      }
      value = value * 10 + (c - '0');
    }
    return value;
  };
  const std::optional<int> year = number(0, 4);
  const std::optional<int> month = number(5, 2);
  const std::optional<int> day = number(8, 2);
  if (!year || !month || !day) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Digits in the right places can still name no real day: 2025-02-30 passes every check above and
  // is turned down here.
  return date.ok() ? std::optional(date) : std::nullopt;
}

// The instant --since names: a date (the start of that day in UTC) or an RFC 3339 time.
base::Result<base::TimePoint> parseSince(std::string_view text) {
  const std::string_view trimmed = base::TrimSpace(text);
  // Text that is no valid date falls to the RFC 3339 branch. A valid date for which TimeFromUTC
  // gives no instant skips that branch and ends in the error below.
  if (const std::optional<std::chrono::year_month_day> date = parseDate(trimmed)) {
    if (std::optional<base::TimePoint> start = base::TimeFromUTC(*date, {})) {
      return *start;
    }
  } else if (base::Result<base::TimePoint> time = base::ParseRFC3339(trimmed)) {
    return *time;
  }
  return base::Error(
      fmt::format("search: --since takes a date such as 2025-03-14 or an RFC 3339 time, not {}",
                  base::Quote(text)));
}

// The line with every match in the match style and the rest in the line's own style.
std::string highlightLine(const Palette& palette, const Paint& paint,
                          const session::SearchHit& hit) {
  std::string output;
  // Marks the end of what has been emitted so far, as an offset into hit.Line. The loop relies on
  // matches in ascending order without overlap. For "fix the fix" with matches 0-3 and 8-11 it
  // emits "fix" as a match, " the " in the line's paint, then "fix" as a match, leaving no tail.
  size_t at = 0;
  for (const base::TextRange& match : hit.Matches) {
    if (match.begin > at) {
      output += paint(std::string_view(hit.Line).substr(at, match.begin - at));
    }
    output += palette.cliMatchStyle(
        std::string_view(hit.Line).substr(match.begin, match.end - match.begin));
    at = match.end;
  }
  // Emits the text after the last match, or the whole line when there are no matches.
  if (at < hit.Line.size()) {
    output += paint(std::string_view(hit.Line).substr(at));
  }
  return output;
}

// "Matches for <text>", then per session its title and ID and one line per hit: its number when
// it has one, its time and type, and the line with the text highlighted.
std::string renderSearchResults(const Palette& palette, std::string_view query,
                                const std::vector<session::SessionHits>& sessions,
                                const config::DisplayTimeFormatter& formatter) {
  std::string output = palette.cliTitleStyle(fmt::format("Matches for {}", base::Quote(query)));
  output += "\n";
  if (sessions.empty()) {
    output += "  No matches found.\n";
    return output;
  }
  for (const session::SessionHits& session : sessions) {
    // Comparing addresses identifies the first element, which works because the loop variable is a
    // reference into the vector. Blank lines therefore appear between sessions but not before the
    // first.
    if (&session != &sessions.front()) {
      output += "\n";
    }
    output += "  " + cliSessionTitleWithID(palette, session.Title, session.Record.ID) + "\n";
    for (const session::SearchHit& hit : session.Hits) {
      const Paint& paint =
          hit.Type == "Blocker" ? palette.cliBlockerTextStyle : palette.cliValueStyle;
      // Zero marks a hit without a number, which gets no brackets; a hit numbered 3 is prefixed
      // with "[3] ".
      const std::string number = hit.Number == 0 ? "" : fmt::format("[{}] ", hit.Number);
      output += "    ";
      // The prefix is painted apart from the line because the match offsets count from the start
      // of hit.Line.
      output += paint(fmt::format("• {}{} {}: ", number, formatter.EventTime(hit.Time), hit.Type));
      output += highlightLine(palette, paint, hit);
      output += "\n";
    }
  }
  return output;
}

}  // namespace

base::Status RunSearch(const Invocation& invocation, Env& env) {
  // The arguments are joined before trimming, so a search text of several words needs no quotes in
  // the shell.
  const std::string text(base::TrimSpace(joinWords(invocation.args())));
  if (text.empty()) {
    return base::Error(std::string(kSearchNeedsText));
  }
  session::SearchQuery query{text, std::string(base::TrimSpace(invocation.String("session"))),
                             std::nullopt};
  // Goes by whether the flag was changed, so an empty --since value is an error and not the same
  // as leaving the flag out.
  if (invocation.Changed("since")) {
    base::Result<base::TimePoint> since = parseSince(invocation.String("since"));
    if (!since) {
      return since.error();
    }
    query.Since = *since;
  }
  // Opened only after the text and --since have been checked, so mistakes in those are reported
  // first.
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  base::Result<std::vector<session::SessionHits>> hits =
      session::SearchSessions(repo->store, query);
  if (!hits) {
    // When --session named a session, the error is passed through namedSessionError together with
    // that ID.
    return query.SessionID.empty() ? hits.error()
                                   : namedSessionError(hits.error(), query.SessionID);
  }
  // Loaded ahead of the JSON branch although only the text output uses it, so a failure here stops
  // both forms.
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  if (invocation.Bool("json")) {
    return WriteOut(env, renderSearchJSON(text, *hits));
  }
  return WriteOut(env, renderSearchResults(Palette(env.out_profile), text, *hits, *formatter));
}

}  // namespace cli
