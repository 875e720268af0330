#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

// Points in time are UTC with nanosecond resolution.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// A replaceable source of the current time.
using Clock = std::function<TimePoint()>;

// The point in time of a UTC date and a time of day; nullopt outside the years a nanosecond time
// point can hold (about 1677 to 2262), where converting would overflow.
std::optional<TimePoint> TimeFromUTC(std::chrono::year_month_day date,
                                     std::chrono::nanoseconds time_of_day);

// The system clock.
TimePoint SystemNow();

// RFC 3339 in UTC with "Z" and as many fraction digits as needed, up to nine; no fraction when
// it is zero: 2025-03-14T09:30:15.1234567Z.
std::string FormatRFC3339(TimePoint t);
// FormatRFC3339(t) appended to text.
void AppendRFC3339(std::string& text, TimePoint t);

// Parses an RFC 3339 time ("Z" or a numeric offset, optional fraction) into UTC.
Result<TimePoint> ParseRFC3339(std::string_view text);

// Formats t in UTC with a small strftime-like layout: %Y %m %d %H %M %S and %% only.
std::string FormatUTC(TimePoint t, std::string_view layout);

}  // namespace base
