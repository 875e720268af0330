/*
 * Checks how heading lines of a session body are recognised, written, escaped and restored. The
 * first two tests feed lines to ParseEventHeading, separating lines that are no heading, headings
 * without a time and headings whose time can't be represented. The later ones run the functions as
 * pairs, formatting then parsing and escaping then unescaping, because text that goes through both
 * has to come back with its meaning intact.
 */
#include "session/heading.h"

#include <gtest/gtest.h>

namespace session {
namespace {

base::TimePoint At(std::string_view rfc3339) {
  return base::ParseRFC3339(rfc3339).value();
}

// Each near miss breaks one rule: "009:05" has three digits before the colon where at most two are
// allowed, and 2025-02-30 has the right shape but is no calendar date. A bad time rejects the
// whole line instead of yielding a heading without a time.
TEST(EventHeading, RecognisesOnlyKnownTypesWithAnOptionalValidTime) {
  const struct {
    const char* line;
    const char* type;  // nullptr: not a heading
    const char* time;  // nullptr: no time
  } cases[] = {
      {"## Start", "Start", nullptr},
      {"## Note", "Note", nullptr},
      {"## Blocker", "Blocker", nullptr},
      {"## Stop", "Stop", nullptr},
      {"## Edit", "Edit", nullptr},
      {"##   Stop  \r", "Stop", nullptr},
      {"## Note - 2025-03-14 09:05 UTC", "Note", "2025-03-14T09:05:00Z"},
      {"## Blocker - 2025-03-14 9:05 UTC", "Blocker", "2025-03-14T09:05:00Z"},
      {"## Stop - 2024-02-29 23:59 UTC ", "Stop", "2024-02-29T23:59:00Z"},
      {"## Stopwatch", nullptr, nullptr},
      {"## stop", nullptr, nullptr},
      {"##Stop", nullptr, nullptr},
      {" ## Stop", nullptr, nullptr},
      {"# Stop", nullptr, nullptr},
      {"### Stop", nullptr, nullptr},
      {"## Stop it", nullptr, nullptr},
      {"## Note -", nullptr, nullptr},
      {"## Note - tomorrow", nullptr, nullptr},
      {"## Note - 2025-02-30 09:05 UTC", nullptr, nullptr},
      {"## Note - 2025-13-01 09:05 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 24:00 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 09:60 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 009:05 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 09:5 UTC", nullptr, nullptr},
      {"## Note - 2025-3-14 09:05 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14  09:05 UTC", nullptr, nullptr},
      {"## Note - 2025-03-14 09:05", nullptr, nullptr},
      {"## Note - 2025-03-14 09:05 GMT", nullptr, nullptr},
      {"## Note - 2025-03-14 09:05:30 UTC", nullptr, nullptr},
      {"## Meeting - 2025-03-14 09:05 UTC", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<EventHeading> heading = ParseEventHeading(c.line);
    if (c.type == nullptr) {
      EXPECT_FALSE(heading) << c.line;
      continue;
    }
    ASSERT_TRUE(heading) << c.line;
    EXPECT_EQ(heading->type, c.type) << c.line;
    if (c.time == nullptr) {
      EXPECT_FALSE(heading->time) << c.line;
    } else {
      EXPECT_EQ(heading->time, At(c.time)) << c.line;
    }
  }
}

// The 1677 and 2262 minutes lie just outside what a signed 64-bit count of nanoseconds from 1970
// can span. Such a heading holds a default TimePoint, not nullopt, so the line still separates
// events.
TEST(EventHeading, DateBeyondTheTimeRangeStartsAnEventWithoutATime) {
  for (const char* line : {"## Note - 0001-01-01 10:00 UTC", "## Stop - 9999-12-31 23:59 UTC",
                           "## Note - 1677-09-21 00:00 UTC", "## Note - 2262-04-11 23:59 UTC"}) {
    const std::optional<EventHeading> heading = ParseEventHeading(line);
    ASSERT_TRUE(heading) << line;
    EXPECT_EQ(heading->time, base::TimePoint{}) << line;
  }
  // A representable date before 1970 must compare below the default TimePoint, which shows it was
  // converted and did not take the fallback.
  const std::optional<EventHeading> inside = ParseEventHeading("## Note - 1700-01-01 10:00 UTC");
  ASSERT_TRUE(inside);
  EXPECT_LT(inside->time, base::TimePoint{});
}

TEST(EventHeading, FormatsTheTimeToTheMinuteAndParsesBack) {
  const std::string text = FormatEventHeading("Note", At("2025-03-14T09:05:59.9Z"));
  EXPECT_EQ(text, "\n## Note - 2025-03-14 09:05 UTC\n");
  // Drops the newline at both ends, since a heading is only recognised when "## " is at the very
  // start. The 59.9 seconds are cut off, so the minute stays 09:05 and is not rounded to 09:06.
  const std::optional<EventHeading> heading = ParseEventHeading(text.substr(1, text.size() - 2));
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->time, At("2025-03-14T09:05:00Z"));
}

// "## Stop\r" is escaped too because parsing trims the carriage return, while "  ## Note" goes
// from two spaces to three.
TEST(EventHeading, EscapeIndentsHeadingLinesAndIndentedHeadingLines) {
  EXPECT_EQ(EscapeEventHeadings("before\n## Stop\n## Note - 2025-03-14 09:05 UTC\n## Stopwatch\n"
                                "## Stop\r\n  ## Note\nafter"),
            "before\n ## Stop\n ## Note - 2025-03-14 09:05 UTC\n## Stopwatch\n ## Stop\r\n"
            "   ## Note\nafter");
  EXPECT_EQ(EscapeEventHeadings("plain text"), "plain text");
}

TEST(EventHeading, UnescapeUndoesTheEscapeOfEachLine) {
  for (const std::string_view line : {"## Stop", "## Note - 2025-03-14 9:05 UTC", "## Stopwatch",
                                      " ## Stop", "  ## Note", "text", ""}) {
    // The returned view points into the temporary escaped string, which lives until the comparison
    // ends; storing the view for later would leave it dangling.
    EXPECT_EQ(UnescapeEventHeading(EscapeEventHeadings(line)), line) << line;
  }
  EXPECT_EQ(UnescapeEventHeading(" ## Stopwatch"), " ## Stopwatch");
  EXPECT_EQ(UnescapeEventHeading("  ## Stop"), " ## Stop");
}

}  // namespace
}  // namespace session
