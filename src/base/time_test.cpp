#include "base/time.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TimePoint At(std::string_view rfc3339) {
  return ParseRFC3339(rfc3339).value();
}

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

TEST(Time, FormatUTCUsesTheLayout) {
  EXPECT_EQ(FormatUTC(At("2025-03-14T09:05:59Z"), "%Y-%m-%d %H:%M"), "2025-03-14 09:05");
  EXPECT_EQ(FormatUTC(At("2025-03-14T09:05:59Z"), "%Y-%m-%dT%H%M%SZ 100%%"),
            "2025-03-14T090559Z 100%");
}

}  // namespace
}  // namespace base
