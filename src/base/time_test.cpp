/*
 * Tests time parsing and formatting mostly through each other: texts are parsed into time points
 * and formatted again, so a failure can come from either side. Refused inputs are split into
 * malformed texts and well-formed dates out of range, and the exact message is checked only for
 * the latter.
 */
#include "base/time.h"

#include <gtest/gtest.h>

namespace base {
namespace {

// Only for texts that must parse, since it takes the value without checking for an error.
TimePoint At(std::string_view rfc3339) {
  return ParseRFC3339(rfc3339).value();
}

// The offset cases come back in UTC: 00:10 at -00:30 is 00:40Z. The 1969 case covers a fraction
// before the epoch, where the count of nanoseconds is negative.
TEST(Time, RFC3339KeepsOnlyTheFractionDigitsNeeded) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2025-03-14T09:30:15Z", "2025-03-14T09:30:15Z"},
      {"2025-03-14T09:30:15.1234567Z", "2025-03-14T09:30:15.1234567Z"},
      {"2025-03-14T09:30:15.100000000Z", "2025-03-14T09:30:15.1Z"},
      {"2025-03-14T09:30:15.000000001Z", "2025-03-14T09:30:15.000000001Z"},
      {"2025-03-14T10:30:15+01:00", "2025-03-14T09:30:15Z"},
      {"2025-03-14T00:10:00-00:30", "2025-03-14T00:40:00Z"},
      {"1999-12-31T23:59:59.5+00:00", "1999-12-31T23:59:59.5Z"},
      {"1969-12-31T23:59:59.75Z", "1969-12-31T23:59:59.75Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRFC3339(At(c.in)), c.out) << c.in;
  }
}

TEST(Time, ParseRejectsMalformedTimes) {
  for (const char* bad :
       {"", "2025-03-14", "2025-13-01T00:00:00Z", "2025-02-30T00:00:00Z", "2025-03-14T09:30:15",
        "2025-03-14T09:30:15.Z", "2025-03-14T25:00:00Z", "2025-03-14T09:30:15Zjunk"}) {
    EXPECT_FALSE(ParseRFC3339(bad).has_value()) << bad;
  }
}

// Nanosecond time points hold only about 1677 to 2262; dates beyond, such as the year 1 that
// some tools write for "no time", are refused instead of overflowing.
TEST(Time, DatesBeyondTheTimeRangeAreRefused) {
  for (const char* bad : {"0001-01-01T00:00:00Z", "1677-09-20T00:00:00Z", "2262-04-12T00:00:00Z",
                          "9999-12-31T23:59:59Z"}) {
    const Result<TimePoint> parsed = ParseRFC3339(bad);
    ASSERT_FALSE(parsed.has_value()) << bad;
    EXPECT_EQ(parsed.error().message(), std::string("parse time \"") + bad + "\": out of range");
  }
  // Dates inside the range must still work, up to 2262-04-10, the last day accepted.
  EXPECT_EQ(FormatRFC3339(At("1700-01-01T00:00:00Z")), "1700-01-01T00:00:00Z");
  EXPECT_EQ(FormatRFC3339(At("2262-04-10T00:00:00Z")), "2262-04-10T00:00:00Z");
}

TEST(Time, FormatUTCUsesTheLayout) {
  EXPECT_EQ(FormatUTC(At("2025-03-14T09:05:59Z"), "%Y-%m-%d %H:%M"), "2025-03-14 09:05");
  EXPECT_EQ(FormatUTC(At("2025-03-14T09:05:59Z"), "%Y-%m-%dT%H%M%SZ 100%%"),
            "2025-03-14T090559Z 100%");
}

}  // namespace
}  // namespace base
