/*
 * Checks the texts a display-time formatter produces, the zone and clock names its factory
 * refuses, and how "local" follows the TZ variable. The tests go through two helpers, one parsing
 * an instant and one building a formatter, which record a failure and carry on with a default
 * value. TZ belongs to the whole process, so the tests that change it share a fixture that
 * restores it. The named zones have to be present in the machine's zoneinfo files.
 */
#include "config/display_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace config {
namespace {

// A text that does not parse fails the test, and the default time point is returned so that a
// result without a value is not dereferenced.
base::TimePoint At(const char* rfc3339) {
  base::Result<base::TimePoint> t = base::ParseRFC3339(rfc3339);
  EXPECT_TRUE(t) << rfc3339;
  return t ? *t : base::TimePoint{};
}

DisplayTimeFormatter Formatter(std::string_view timezone, std::string_view clock_format) {
  base::Result<DisplayTimeFormatter> formatter = NewDisplayTimeFormatter(timezone, clock_format);
  // The streamed message is evaluated only when the expectation fails, so error() is not called on
  // a result that holds a formatter.
  EXPECT_TRUE(formatter) << formatter.error().message();
  return formatter ? *formatter : DisplayTimeFormatter();
}

// One row: the settings and an instant, then the texts expected from DateTime and EventTime. The
// instants are written in UTC, so the shift shows in the result: 14:07:09Z less five hours is
// 09:07:09-05:00.
struct FormatCase {
  const char* timezone;
  const char* clock;
  const char* instant;
  const char* date_time;
  const char* event_time;
};

// Midnight and noon are both 0 modulo 12 and must show as 12, with AM and PM telling them apart.
// London in winter has a zero offset, so DateTime ends in "Z" while EventTime still says GMT.
TEST(DisplayTimeFormatter, FormatsInTheZoneWithTheClockLayout) {
  // The row half a second before 1970 pins down rounding toward the past: -0.5 s must become -1 s,
  // shown as 23:59:59, where cutting toward zero would give midnight of the next day.
  const FormatCase cases[] = {
      {"UTC", "24h", "2025-03-05T14:07:09Z", "2025-03-05T14:07:09Z", "2025-03-05 14:07 UTC"},
      {"UTC", "12h", "2025-03-05T14:07:09Z", "2025-03-05 2:07:09 PM UTC", "2025-03-05 2:07 PM UTC"},
      {"", "", "2025-03-05T14:07:09Z", "2025-03-05T14:07:09Z", "2025-03-05 14:07 UTC"},
      {"UTC", "12h", "2025-03-05T00:05:00Z", "2025-03-05 12:05:00 AM UTC",
       "2025-03-05 12:05 AM UTC"},
      {"UTC", "12h", "2025-03-05T12:05:00Z", "2025-03-05 12:05:00 PM UTC",
       "2025-03-05 12:05 PM UTC"},
      {"America/New_York", "24h", "2025-01-15T14:07:09Z", "2025-01-15T09:07:09-05:00",
       "2025-01-15 09:07 EST"},
      {"America/New_York", "12h", "2025-01-15T14:07:09Z", "2025-01-15 9:07:09 AM EST",
       "2025-01-15 9:07 AM EST"},
      {"America/New_York", "24h", "2025-07-15T14:07:09Z", "2025-07-15T10:07:09-04:00",
       "2025-07-15 10:07 EDT"},
      {"America/New_York", "12h", "2025-07-15T14:07:09Z", "2025-07-15 10:07:09 AM EDT",
       "2025-07-15 10:07 AM EDT"},
      {"America/New_York", "24h", "2025-03-05T02:30:00Z", "2025-03-04T21:30:00-05:00",
       "2025-03-04 21:30 EST"},
      {"Asia/Kolkata", "24h", "2025-03-05T14:07:09Z", "2025-03-05T19:37:09+05:30",
       "2025-03-05 19:37 IST"},
      {"Europe/London", "24h", "2025-01-15T14:07:09Z", "2025-01-15T14:07:09Z",
       "2025-01-15 14:07 GMT"},
      {"UTC", "24h", "2025-03-05T14:07:59.999Z", "2025-03-05T14:07:59Z", "2025-03-05 14:07 UTC"},
      {"UTC", "24h", "1969-12-31T23:59:59.5Z", "1969-12-31T23:59:59Z", "1969-12-31 23:59 UTC"},
      // The hour the clocks skip and the hour they repeat: the instant decides the offset.
      {"America/New_York", "24h", "2025-03-09T06:59:59Z", "2025-03-09T01:59:59-05:00",
       "2025-03-09 01:59 EST"},
      {"America/New_York", "24h", "2025-03-09T07:00:00Z", "2025-03-09T03:00:00-04:00",
       "2025-03-09 03:00 EDT"},
      {"America/New_York", "12h", "2025-11-02T05:30:00Z", "2025-11-02 1:30:00 AM EDT",
       "2025-11-02 1:30 AM EDT"},
      {"America/New_York", "12h", "2025-11-02T06:30:00Z", "2025-11-02 1:30:00 AM EST",
       "2025-11-02 1:30 AM EST"},
      // Local mean time, an offset with seconds (-4:56:02), and a summer past the zone file's
      // last transition, which only the file's closing rule describes.
      {"America/New_York", "24h", "1880-01-01T00:00:00Z", "1879-12-31T19:03:58-04:56",
       "1879-12-31 19:03 LMT"},
      {"America/New_York", "24h", "2040-07-01T12:00:00Z", "2040-07-01T08:00:00-04:00",
       "2040-07-01 08:00 EDT"},
  };
  // A failed expectation does not stop the loop, so each one prints the row's settings to show
  // which row it was.
  for (const FormatCase& c : cases) {
    const DisplayTimeFormatter formatter = Formatter(c.timezone, c.clock);
    const base::TimePoint t = At(c.instant);
    EXPECT_EQ(formatter.DateTime(t), c.date_time)
        << c.timezone << " " << c.clock << " " << c.instant;
    EXPECT_EQ(formatter.EventTime(t), c.event_time)
        << c.timezone << " " << c.clock << " " << c.instant;
  }
}

// A default-constructed formatter holds a null zone and an empty clock format. Null is shown as
// UTC, and a clock other than "12h" takes the 24-hour layout, so it must agree with the named
// default.
TEST(DisplayTimeFormatter, DefaultIsUTCWithTheTwentyFourHourClock) {
  const base::TimePoint t = At("2025-03-05T14:07:09Z");
  EXPECT_EQ(DefaultDisplayTimeFormatter().DateTime(t), "2025-03-05T14:07:09Z");
  EXPECT_EQ(DefaultDisplayTimeFormatter().EventTime(t), "2025-03-05 14:07 UTC");
  EXPECT_EQ(DisplayTimeFormatter().EventTime(t), "2025-03-05 14:07 UTC");
}

// The zone message quotes the trimmed name, while the clock message quotes its input as given, so
// " 12H " keeps its spaces. Case counts in both: "Local" is looked up as a zone name and not
// found.
TEST(NewDisplayTimeFormatter, RejectsUnknownZonesAndClockFormats) {
  const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
      {{"Mars/Base", "24h"},
       "display.timezone \"Mars/Base\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {{" Mars/Base ", "24h"},
       "display.timezone \"Mars/Base\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {{"Local", "24h"},
       "display.timezone \"Local\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      // Paths and the zone library's own forms are not zone names, though it could load them.
      {{"/usr/share/zoneinfo/Europe/Paris", "24h"},
       "display.timezone \"/usr/share/zoneinfo/Europe/Paris\" must be \"UTC\", \"local\", or a "
       "valid IANA timezone"},
      {{"Europe/../Europe/Paris", "24h"},
       "display.timezone \"Europe/../Europe/Paris\" must be \"UTC\", \"local\", or a valid IANA "
       "timezone"},
      {{"libc:localtime", "24h"},
       "display.timezone \"libc:localtime\" must be \"UTC\", \"local\", or a valid IANA timezone"},
      {{"Fixed/UTC+01:00:00", "24h"},
       "display.timezone \"Fixed/UTC+01:00:00\" must be \"UTC\", \"local\", or a valid IANA "
       "timezone"},
      {{"UTC", "13h"}, "display.clock_format \"13h\" must be \"12h\" or \"24h\""},
      {{"UTC", " 12H "}, "display.clock_format \" 12H \" must be \"12h\" or \"24h\""},
  };
  for (const auto& [input, message] : cases) {
    base::Result<DisplayTimeFormatter> formatter =
        NewDisplayTimeFormatter(input.first, input.second);
    // Has to be fatal, since the next line reads the error, which a successful result does not
    // have.
    ASSERT_FALSE(formatter) << input.first << " " << input.second;
    EXPECT_EQ(formatter.error().message(), message);
  }
  // Blanks around valid values are no error; both settings are trimmed before they are compared.
  const base::TimePoint t = At("2025-03-05T14:07:09Z");
  EXPECT_EQ(Formatter(" UTC ", " 12h ").EventTime(t), "2025-03-05 2:07 PM UTC");
}

// Sets TZ for one test and puts the previous value back.
class LocalZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) {
      // Copied, because a later setenv may overwrite or free the text that getenv points to.
      saved_ = tz;
    }
  }
  // Runs even after a fatal assertion in the test body, so a changed TZ does not reach the next
  // test.
  void TearDown() override {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  // TZ is set before the formatter is built because "local" is resolved at that moment, not when a
  // time is formatted. The variable stays set on return.
  static std::string LocalEventTime(const char* tz, const char* clock, const char* instant) {
    ::setenv("TZ", tz, 1);
    return Formatter("local", clock).EventTime(At(instant));
  }

 private:
  // Empty when TZ was not set at all. That differs from an empty TZ, which means UTC, so TearDown
  // removes the variable in this case.
  std::optional<std::string> saved_;
};

TEST_F(LocalZoneTest, LocalFollowsTZ) {
  EXPECT_EQ(LocalEventTime("America/New_York", "24h", "2025-01-15T14:07:09Z"),
            "2025-01-15 09:07 EST");
  EXPECT_EQ(LocalEventTime("America/New_York", "12h", "2025-07-15T14:07:09Z"),
            "2025-07-15 10:07 AM EDT");
  EXPECT_EQ(LocalEventTime(":Asia/Tokyo", "24h", "2025-01-15T14:07:09Z"), "2025-01-15 23:07 JST");
  // An absolute path is accepted from TZ, though the same text is refused as a configured
  // timezone.
  EXPECT_EQ(LocalEventTime("/usr/share/zoneinfo/Europe/Paris", "24h", "2025-01-15T14:07:09Z"),
            "2025-01-15 15:07 CET");
  ::setenv("TZ", "UTC", 1);
  EXPECT_EQ(Formatter("local", "24h").DateTime(At("2025-01-15T14:07:09Z")), "2025-01-15T14:07:09Z");
}

// A TZ that gives no zone falls back to UTC without an error, unlike an unknown name in the
// configuration.
TEST_F(LocalZoneTest, LocalIsUTCWhenTZIsEmptyOrUnknown) {
  EXPECT_EQ(LocalEventTime("", "24h", "2025-01-15T14:07:09Z"), "2025-01-15 14:07 UTC");
  EXPECT_EQ(LocalEventTime("Nowhere/Special", "12h", "2025-01-15T14:07:09Z"),
            "2025-01-15 2:07 PM UTC");
  // The commas keep the rule string from passing as a zone name; if it were applied, the time
  // would read 09:07.
  EXPECT_EQ(LocalEventTime("EST5EDT,M3.2.0,M11.1.0", "24h", "2025-01-15T14:07:09Z"),
            "2025-01-15 14:07 UTC");
  EXPECT_EQ(LocalEventTime("Fixed/UTC+09:00:00", "24h", "2025-01-15T14:07:09Z"),
            "2025-01-15 14:07 UTC");
}

// Without TZ the zone is the system's, the one the C library reads too; TZ may also name that
// file by its path.
TEST_F(LocalZoneTest, LocalWithoutTZIsTheSystemZone) {
  // One winter and one summer instant, to cover both offsets where the system zone has daylight
  // saving time. TZ is unset in each pass because the last check of the pass before has set it,
  // and tzset makes the C library notice.
  for (const char* instant : {"2025-01-15T14:07:09Z", "2025-07-15T14:07:09Z"}) {
    ::unsetenv("TZ");
    ::tzset();
    const base::TimePoint t = At(instant);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(t));
    std::tm local{};
    ASSERT_NE(::localtime_r(&seconds, &local), nullptr);
    char expected[64];
    // strftime returns 0 when the buffer is too small and leaves its content undefined. The format
    // mirrors EventTime's 24-hour layout.
    ASSERT_GT(std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M %Z", &local), 0u);
    EXPECT_EQ(Formatter("local", "24h").EventTime(t), expected) << instant;
    EXPECT_EQ(LocalEventTime(":/etc/localtime", "24h", instant), expected) << instant;
  }
}

}  // namespace
}  // namespace config
