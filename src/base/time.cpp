/*
 * Converts between nanosecond UTC time points and text. Formatting first splits a time point into
 * a calendar date and a time of day, then writes the fields in fixed widths. Parsing goes the
 * other way: it reads digits at fixed positions, checks the fields, then the optional fraction and
 * the zone, and has TimeFromUTC build the time point. Dates that nanoseconds cannot hold are
 * refused there, before the conversion. Malformed text and dates out of range come back as errors
 * with different messages.
 */
#include "base/time.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cstdint>

#include "base/strings.h"

namespace base {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::nanoseconds;
using std::chrono::sys_days;

struct Civil {
  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<nanoseconds> time;
};

Civil ToCivil(TimePoint t) {
  // floor, not truncation, keeps the time of day from being negative before 1970: a quarter second
  // before the epoch becomes 1969-12-31 and 23:59:59.75. AppendDigits relies on that.
  const auto day = floor<days>(t);
  return {std::chrono::year_month_day(sys_days(day)), std::chrono::hh_mm_ss<nanoseconds>(t - day)};
}

// Reads exactly `width` digits at text[pos...]; -1 when they are not all digits.
int Digits(std::string_view text, size_t pos, size_t width) {
  if (pos + width > text.size()) {
    return -1;
  }
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
      return -1;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Appends value, not negative, as exactly width decimal digits with leading zeros.
void AppendDigits(std::string& out, std::int64_t value, int width) {
  // Filled from the right, so width must be at most 20, and digits of value that do not fit in
  // width are dropped.
  std::array<char, 20> digits{};
  for (int i = width - 1; i >= 0; --i) {
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits.data(), static_cast<size_t>(width));
}

}  // namespace

std::optional<TimePoint> TimeFromUTC(std::chrono::year_month_day date, nanoseconds time_of_day) {
  // Whole days first: sys_days counts days in an int, which cannot overflow for any valid date,
  // and the range check happens before anything is counted in nanoseconds.
  constexpr sys_days kFirstDay = std::chrono::ceil<days>(TimePoint::min());
  // The largest time point falls within 2262-04-11, so the last accepted day is 2262-04-10. That
  // leaves room to add a full time of day, even one that reaches 24 hours through a leap second.
  constexpr sys_days kLastDay = floor<days>(TimePoint::max()) - days(1);
  // The date must be valid already; ParseRFC3339 checks ok() before it calls.
  const sys_days day(date);
  if (day < kFirstDay || day > kLastDay) {
    return std::nullopt;
  }
  return TimePoint(day) + time_of_day;
}

TimePoint SystemNow() {
  return std::chrono::time_point_cast<nanoseconds>(std::chrono::system_clock::now());
}

void AppendRFC3339(std::string& text, TimePoint t) {
  // Written digit by digit: every todo file write formats thousands of times.
  const Civil civil = ToCivil(t);
  AppendDigits(text, static_cast<int>(civil.date.year()), 4);
  text += '-';
  AppendDigits(text, static_cast<unsigned>(civil.date.month()), 2);
  text += '-';
  AppendDigits(text, static_cast<unsigned>(civil.date.day()), 2);
  text += 'T';
  AppendDigits(text, civil.time.hours().count(), 2);
  text += ':';
  AppendDigits(text, civil.time.minutes().count(), 2);
  text += ':';
  AppendDigits(text, civil.time.seconds().count(), 2);
  if (auto nanos = civil.time.subseconds().count(); nanos != 0) {
    // Each trailing zero dropped also takes one place off the width, so the leading zeros survive:
    // 100000000 ns becomes ".1", while 1 ns stays ".000000001".
    int width = 9;
    for (; nanos % 10 == 0; nanos /= 10) {
      --width;
    }
    text += '.';
    AppendDigits(text, nanos, width);
  }
  text += 'Z';
}

std::string FormatRFC3339(TimePoint t) {
  std::string text;
  // The longest result, with nine fraction digits, has 30 characters.
  text.reserve(30);
  AppendRFC3339(text, t);
  return text;
}

std::string FormatUTC(TimePoint t, std::string_view layout) {
  const Civil civil = ToCivil(t);
  std::string out;
  for (size_t i = 0; i < layout.size(); ++i) {
    // A "%" at the very end has no letter after it and is copied as it is.
    if (layout[i] != '%' || i + 1 == layout.size()) {
      out += layout[i];
      continue;
    }
    switch (layout[++i]) {
      case 'Y':
        out += fmt::format("{:04d}", static_cast<int>(civil.date.year()));
        break;
      case 'm':
        out += fmt::format("{:02d}", static_cast<unsigned>(civil.date.month()));
        break;
      case 'd':
        out += fmt::format("{:02d}", static_cast<unsigned>(civil.date.day()));
        break;
      case 'H':
        out += fmt::format("{:02d}", civil.time.hours().count());
        break;
      case 'M':
        out += fmt::format("{:02d}", civil.time.minutes().count());
        break;
      case 'S':
        out += fmt::format("{:02d}", civil.time.seconds().count());
        break;
      // "%%" gives its single percent sign here. Any other unlisted letter is written without its
      // percent sign, so "%q" gives "q".
      default:
        out += layout[i];
        break;
    }
  }
  return out;
}

Result<TimePoint> ParseRFC3339(std::string_view text) {
  // Built only on failure: times are parsed by the thousand when sessions and todos are read.
  const auto invalid = [text] {
    return Error(fmt::format("parse time {}: not an RFC 3339 time", Quote(text)));
  };
  // 2006-01-02T15:04:05[.frac](Z|+hh:mm|-hh:mm); "t", "z" and a space separator are accepted.
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  const int second = Digits(text, 17, 2);
  // The digit checks must come first: a second that was read proves the text has at least 19
  // characters, so the separators can be indexed.
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || text[4] != '-' ||
      text[7] != '-' || text[13] != ':' || text[16] != ':' ||
      (text[10] != 'T' && text[10] != 't' && text[10] != ' ')) {
    return invalid();
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // ok() catches days the month lacks, such as February 30. Second 60 is accepted for leap seconds
  // and rolls over: 23:59:60 becomes 00:00:00 of the next day.
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
    return invalid();
  }
  size_t pos = 19;
  int64_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
      // Digits past the ninth are consumed but cut off, not rounded.
      if (digits < 9) {
        nanos = nanos * 10 + (text[pos] - '0');
      }
      ++digits;
      ++pos;
    }
    if (digits == 0) {
      return invalid();
    }
    // Scales a short fraction to nanoseconds: ".5" reads as 5 and becomes 500000000.
    for (; digits < 9; ++digits) {
      nanos *= 10;
    }
  }
  std::chrono::minutes offset{0};
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int off_h = Digits(text, pos + 1, 2);
    const int off_m = Digits(text, pos + 4, 2);
    // When off_m was read, the text reaches past pos + 3, so the colon can be looked at.
    if (off_h < 0 || off_m < 0 || text[pos + 3] != ':') {
      return invalid();
    }
    offset = std::chrono::minutes(off_h * 60 + off_m);
    if (text[pos] == '-') {
      offset = -offset;
    }
    pos += 6;
  } else {
    return invalid();
  }
  // Anything left after the zone, as in "Zjunk", makes the whole text invalid.
  if (pos != text.size()) {
    return invalid();
  }
  const std::optional<TimePoint> local =
      TimeFromUTC(date, std::chrono::hours(hour) + std::chrono::minutes(minute) +
                            std::chrono::seconds(second) + nanoseconds(nanos));
  if (!local) {
    return Error(fmt::format("parse time {}: out of range", Quote(text)));
  }
  // The text gives local time, which is UTC plus the offset, so the offset is subtracted:
  // 10:30:15+01:00 is 09:30:15Z.
  return *local - offset;
}

}  // namespace base
