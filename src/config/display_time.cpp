#include "config/display_time.h"

#include <absl/strings/ascii.h>
#include <absl/time/time.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "base/strings.h"

namespace config {

struct LoadedZone {
  absl::TimeZone zone;
};

namespace {

// Whether name has the shape of a name in the time-zone database ("Europe/Paris", "Etc/GMT+5"):
// parts of letters, digits, ".", "_", "-" and "+" between single slashes. This keeps paths, "." and
// ".." parts and the library's own prefixed forms ("file:", "libc:", "Fixed/UTC+hh:mm:ss") out of
// what a zone name can reach.
bool IsZoneName(std::string_view name) {
  for (std::string_view part : base::Split(name, "/")) {
    if (part.empty() || part == "." || part == "..") {
      return false;
    }
    for (const char c : part) {
      if (!absl::ascii_isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '+' &&
          c != '.') {
        return false;
      }
    }
  }
  return true;
}

// The zone the database holds under name, read from the system's zoneinfo files.
std::shared_ptr<const LoadedZone> LoadZone(std::string_view name) {
  // Debian builds Abseil with its own string_view type.
  absl::TimeZone zone;
  if (!absl::LoadTimeZone(absl::string_view(name.data(), name.size()), &zone)) {
    return nullptr;
  }
  return std::make_shared<const LoadedZone>(LoadedZone{zone});
}

// The machine's zone the way the C library picks it: TZ when set (a leading ":" allowed, empty
// meaning UTC), a zone name or the path of a zone file; else /etc/localtime. A TZ that names no
// zone, such as a POSIX rule string, and a machine without a zone setting both give UTC (null).
std::shared_ptr<const LoadedZone> LocalZone() {
  const char* tz = std::getenv("TZ");
  std::string_view name = tz == nullptr ? "/etc/localtime" : tz;
  if (name.starts_with(':')) {
    name.remove_prefix(1);
  }
  if (!name.starts_with('/') && !IsZoneName(name)) {
    return nullptr;
  }
  return LoadZone(name);
}

// An instant broken down in a zone, to the second.
struct ZonedTime {
  absl::CivilSecond time;
  int offset;
  std::string abbreviation;
};

ZonedTime InZone(const LoadedZone* zone, base::TimePoint t) {
  // Display drops the fraction of a second rather than rounding it up into the next second.
  const absl::Time instant =
      absl::FromUnixSeconds(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
  if (zone == nullptr) {
    return ZonedTime{absl::ToCivilSecond(instant, absl::UTCTimeZone()), 0, "UTC"};
  }
  const absl::TimeZone::CivilInfo info = zone->zone.At(instant);
  return ZonedTime{info.cs, info.offset, info.zone_abbr};
}

// Every time shown is written into one buffer by formats compiled with the program: a listing
// writes one per session, and parsing a format string at run time cost more than the zone lookup.
using TimeText = fmt::memory_buffer;

void AppendDate(TimeText& out, const ZonedTime& z) {
  fmt::format_to(std::back_inserter(out), FMT_COMPILE("{:04}-{:02}-{:02}"), z.time.year(),
                 z.time.month(), z.time.day());
}

// The hour on a 12-hour dial (1-12) and its half of the day.
std::pair<int, std::string_view> TwelveHourClock(const ZonedTime& z) {
  const int hour = z.time.hour();
  return {hour % 12 == 0 ? 12 : hour % 12, hour < 12 ? "AM" : "PM"};
}

// "Z" for a zero offset, else "+HH:mm" / "-HH:mm"; seconds of historic offsets are dropped.
void AppendOffset(TimeText& out, int offset) {
  if (offset == 0) {
    out.push_back('Z');
    return;
  }
  const int total = offset < 0 ? -offset : offset;
  fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}{:02}:{:02}"), offset < 0 ? '-' : '+',
                 total / 3600, total % 3600 / 60);
}

base::Error TimezoneError(std::string_view timezone) {
  return base::Error(fmt::format("display.timezone {} must be {}, {}, or a valid IANA timezone",
                                 base::Quote(timezone), base::Quote("UTC"), base::Quote("local")));
}

}  // namespace

std::string DisplayTimeFormatter::DateTime(base::TimePoint t) const {
  const ZonedTime z = InZone(location_.get(), t);
  TimeText out;
  AppendDate(out, z);
  if (TwelveHour()) {
    const auto [hour, half] = TwelveHourClock(z);
    fmt::format_to(std::back_inserter(out), FMT_COMPILE(" {}:{:02}:{:02} {} {}"), hour,
                   z.time.minute(), z.time.second(), half, z.abbreviation);
  } else {
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("T{:02}:{:02}:{:02}"), z.time.hour(),
                   z.time.minute(), z.time.second());
    AppendOffset(out, z.offset);
  }
  return fmt::to_string(out);
}

std::string DisplayTimeFormatter::EventTime(base::TimePoint t) const {
  const ZonedTime z = InZone(location_.get(), t);
  TimeText out;
  AppendDate(out, z);
  if (TwelveHour()) {
    const auto [hour, half] = TwelveHourClock(z);
    fmt::format_to(std::back_inserter(out), FMT_COMPILE(" {}:{:02} {} {}"), hour, z.time.minute(),
                   half, z.abbreviation);
  } else {
    fmt::format_to(std::back_inserter(out), FMT_COMPILE(" {:02}:{:02} {}"), z.time.hour(),
                   z.time.minute(), z.abbreviation);
  }
  return fmt::to_string(out);
}

base::Result<DisplayTimeFormatter> NewDisplayTimeFormatter(std::string_view timezone,
                                                           std::string_view clock_format) {
  std::string_view zone_name = base::TrimSpace(timezone);
  if (zone_name.empty()) {
    zone_name = "UTC";
  }
  std::shared_ptr<const LoadedZone> zone;
  if (zone_name == "local") {
    zone = LocalZone();
  } else if (zone_name != "UTC") {
    zone = IsZoneName(zone_name) ? LoadZone(zone_name) : nullptr;
    if (zone == nullptr) {
      return TimezoneError(zone_name);
    }
  }
  std::string_view clock = base::TrimSpace(clock_format);
  if (clock.empty()) {
    clock = "24h";
  }
  if (clock != "12h" && clock != "24h") {
    return base::Error(fmt::format("display.clock_format {} must be {} or {}",
                                   base::Quote(clock_format), base::Quote("12h"),
                                   base::Quote("24h")));
  }
  return DisplayTimeFormatter(zone, std::string(clock));
}

DisplayTimeFormatter DefaultDisplayTimeFormatter() {
  return DisplayTimeFormatter();
}

}  // namespace config
