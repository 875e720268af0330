#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "base/time.h"

namespace config {

// A zone read from the time-zone database; defined beside the code that reads it.
struct LoadedZone;

// Formats instants for display in one time zone with a 24-hour or 12-hour clock. A value: cheap
// to copy, never changed once built, safe to share between threads.
class DisplayTimeFormatter {
 public:
  // UTC with the 24-hour clock, the same as DefaultDisplayTimeFormatter().
  DisplayTimeFormatter() = default;

  // For start times and lists. 24h: RFC 3339 with seconds and "Z" or the zone's offset
  // ("2025-03-05T09:07:09-05:00"); 12h: "2025-03-05 9:07:09 AM EST".
  std::string DateTime(base::TimePoint t) const;

  // For event lines. 24h: "2025-03-05 14:07 UTC"; 12h: "2025-03-05 2:07 PM UTC".
  std::string EventTime(base::TimePoint t) const;

 private:
  friend base::Result<DisplayTimeFormatter> NewDisplayTimeFormatter(std::string_view timezone,
                                                                    std::string_view clock_format);
  DisplayTimeFormatter(std::shared_ptr<const LoadedZone> location, std::string clock_format)
      : location_(std::move(location)), clock_format_(std::move(clock_format)) {}

  bool TwelveHour() const { return clock_format_ == "12h"; }

  // Null means UTC.
  std::shared_ptr<const LoadedZone> location_;
  std::string clock_format_;
};

// A formatter for the zone ("UTC", "local" or an IANA name; blank means "UTC") and the clock
// format ("12h" or "24h"; blank means "24h"), both trimmed. Fails with the display.timezone or
// display.clock_format message when either is not one of those.
base::Result<DisplayTimeFormatter> NewDisplayTimeFormatter(std::string_view timezone,
                                                           std::string_view clock_format);

// The formatter for "UTC" and "24h".
DisplayTimeFormatter DefaultDisplayTimeFormatter();

}  // namespace config
