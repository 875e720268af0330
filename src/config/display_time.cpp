#include "config/display_time.h"

#include <date/date.h>
#include <date/tz.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <utility>

#include "base/strings.h"

namespace config {

namespace {

constexpr std::string_view kZoneInfoDir = "/usr/share/zoneinfo/";

// The machine's zone the way the C library picks it: TZ when set (a leading ":" allowed, empty
// meaning UTC), else the system setting. The date library's current_zone() looks only at the
// system setting, so TZ is read here. A TZ the database does not know, such as a POSIX rule
// string, and a machine without a zone setting both give UTC (null).
const date::time_zone* LocalZone() {
  try {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr) {
      return date::current_zone();
    }
    std::string_view name = tz;
    if (name.starts_with(':')) {
      name.remove_prefix(1);
    }
    if (name.starts_with(kZoneInfoDir)) {
      name.remove_prefix(kZoneInfoDir.size());
    }
    if (name.empty()) {
      return nullptr;
    }
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The database's zone of that name; the library reports an unknown name (and a missing
// database) by throwing.
const date::time_zone* FindZone(std::string_view name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// An instant broken down in a zone, to the second.
struct ZonedTime {
  date::year_month_day day;
  date::hh_mm_ss<std::chrono::seconds> time;
  std::chrono::seconds offset;
  std::string abbreviation;
};

ZonedTime InZone(const date::time_zone* zone, base::TimePoint t) {
  // Display drops the fraction of a second rather than rounding it up into the next second.
  const date::sys_seconds utc = std::chrono::floor<std::chrono::seconds>(t);
  std::chrono::seconds offset{0};
  std::string abbreviation = "UTC";
  if (zone != nullptr) {
    const date::sys_info info = zone->get_info(utc);
    offset = info.offset;
    abbreviation = info.abbrev;
  }
  const date::local_seconds local{utc.time_since_epoch() + offset};
  const date::local_days day = std::chrono::floor<date::days>(local);
  return ZonedTime{date::year_month_day(day), date::hh_mm_ss<std::chrono::seconds>(local - day),
                   offset, std::move(abbreviation)};
}

std::string Date(const ZonedTime& z) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(z.day.year()),
                     static_cast<unsigned>(z.day.month()), static_cast<unsigned>(z.day.day()));
}

// The hour on a 12-hour dial (1-12) and its half of the day.
std::pair<long, std::string_view> TwelveHourClock(const ZonedTime& z) {
  const long hour = z.time.hours().count();
  return {hour % 12 == 0 ? 12 : hour % 12, hour < 12 ? "AM" : "PM"};
}

// "Z" for a zero offset, else "+HH:mm" / "-HH:mm"; seconds of historic offsets are dropped.
std::string Offset(std::chrono::seconds offset) {
  if (offset.count() == 0) {
    return "Z";
  }
  const long long total = offset.count() < 0 ? -offset.count() : offset.count();
  return fmt::format("{}{:02}:{:02}", offset.count() < 0 ? '-' : '+', total / 3600,
                     total % 3600 / 60);
}

base::Error TimezoneError(std::string_view timezone) {
  return base::Error(fmt::format("display.timezone {} must be {}, {}, or a valid IANA timezone",
                                 base::Quote(timezone), base::Quote("UTC"), base::Quote("local")));
}

}  // namespace

std::string DisplayTimeFormatter::DateTime(base::TimePoint t) const {
  const ZonedTime z = InZone(location_, t);
  if (TwelveHour()) {
    const auto [hour, half] = TwelveHourClock(z);
    return fmt::format("{} {}:{:02}:{:02} {} {}", Date(z), hour, z.time.minutes().count(),
                       z.time.seconds().count(), half, z.abbreviation);
  }
  return fmt::format("{}T{:02}:{:02}:{:02}{}", Date(z), z.time.hours().count(),
                     z.time.minutes().count(), z.time.seconds().count(), Offset(z.offset));
}

std::string DisplayTimeFormatter::EventTime(base::TimePoint t) const {
  const ZonedTime z = InZone(location_, t);
  if (TwelveHour()) {
    const auto [hour, half] = TwelveHourClock(z);
    return fmt::format("{} {}:{:02} {} {}", Date(z), hour, z.time.minutes().count(), half,
                       z.abbreviation);
  }
  return fmt::format("{} {:02}:{:02} {}", Date(z), z.time.hours().count(), z.time.minutes().count(),
                     z.abbreviation);
}

base::Result<DisplayTimeFormatter> NewDisplayTimeFormatter(std::string_view timezone,
                                                           std::string_view clock_format) {
  std::string_view zone_name = base::TrimSpace(timezone);
  if (zone_name.empty()) {
    zone_name = "UTC";
  }
  const date::time_zone* zone = nullptr;
  if (zone_name == "local") {
    zone = LocalZone();
  } else if (zone_name != "UTC") {
    zone = FindZone(zone_name);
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
