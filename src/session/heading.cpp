#include "session/heading.h"

#include <fmt/format.h>

#include <array>
#include <chrono>

#include "base/strings.h"

namespace session {

namespace {

constexpr std::array<std::string_view, 5> kEventTypes = {"Start", "Note", "Blocker", "Stop",
                                                         "Edit"};

bool IsEventType(std::string_view text) {
  for (const std::string_view type : kEventTypes) {
    if (text == type) {
      return true;
    }
  }
  return false;
}

// Reads `width` digits at text[pos...], advancing pos; -1 when they are not all digits.
int TakeDigits(std::string_view text, size_t& pos, size_t width) {
  if (pos + width > text.size()) {
    return -1;
  }
  int value = 0;
  for (size_t end = pos + width; pos < end; ++pos) {
    if (text[pos] < '0' || text[pos] > '9') {
      return -1;
    }
    value = value * 10 + (text[pos] - '0');
  }
  return value;
}

bool TakeLiteral(std::string_view text, size_t& pos, std::string_view literal) {
  if (text.substr(pos, literal.size()) != literal) {
    return false;
  }
  pos += literal.size();
  return true;
}

// "YYYY-MM-DD H:MM UTC" or "YYYY-MM-DD HH:MM UTC", a real calendar date and time of day.
std::optional<base::TimePoint> ParseHeadingTime(std::string_view text) {
  size_t pos = 0;
  const int year = TakeDigits(text, pos, 4);
  const bool date_ok = year >= 0 && TakeLiteral(text, pos, "-");
  const int month = date_ok ? TakeDigits(text, pos, 2) : -1;
  const int day = month >= 0 && TakeLiteral(text, pos, "-") ? TakeDigits(text, pos, 2) : -1;
  if (day < 0 || !TakeLiteral(text, pos, " ")) {
    return std::nullopt;
  }
  const size_t colon = text.find(':', pos);
  if (colon == std::string_view::npos || colon == pos || colon - pos > 2) {
    return std::nullopt;
  }
  const int hour = TakeDigits(text, pos, colon - pos);
  ++pos;
  const int minute = hour >= 0 ? TakeDigits(text, pos, 2) : -1;
  if (minute < 0 || !TakeLiteral(text, pos, " UTC") || pos != text.size()) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59) {
    return std::nullopt;
  }
  // A day outside what a time point can hold still starts an event, one without a time.
  return base::TimeFromUTC(date, std::chrono::hours(hour) + std::chrono::minutes(minute))
      .value_or(base::TimePoint{});
}

}  // namespace

std::optional<EventHeading> ParseEventHeading(std::string_view line) {
  if (!line.starts_with("## ")) {
    return std::nullopt;
  }
  const std::string_view rest = base::TrimSpace(line.substr(3));
  if (IsEventType(rest)) {
    return EventHeading{std::string(rest), std::nullopt};
  }
  const size_t dash = rest.find(" - ");
  if (dash == std::string_view::npos || !IsEventType(rest.substr(0, dash))) {
    return std::nullopt;
  }
  std::optional<base::TimePoint> time = ParseHeadingTime(rest.substr(dash + 3));
  if (!time) {
    return std::nullopt;
  }
  return EventHeading{std::string(rest.substr(0, dash)), time};
}

std::string FormatEventHeading(std::string_view type, base::TimePoint time) {
  return fmt::format("\n## {} - {} UTC\n", type, base::FormatUTC(time, "%Y-%m-%d %H:%M"));
}

namespace {

// True for a heading preceded by any number of spaces. Escaping adds a space to all of these, not
// only to bare headings, so that reading can take exactly one space off any of them and give back
// a line that began with spaces unchanged.
bool IsHeadingBelowSpaces(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && ParseEventHeading(line.substr(first)).has_value();
}

}  // namespace

std::string EscapeEventHeadings(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  bool first = true;
  for (const std::string_view line : base::Split(body, "\n")) {
    if (!first) {
      out += '\n';
    }
    first = false;
    if (IsHeadingBelowSpaces(line)) {
      out += ' ';
    }
    out += line;
  }
  return out;
}

std::string_view UnescapeEventHeading(std::string_view line) {
  if (line.starts_with(' ') && IsHeadingBelowSpaces(line)) {
    return line.substr(1);
  }
  return line;
}

}  // namespace session
