/*
 * Pins the text the status helpers give for durations, authors, bodies and session titles, using
 * literal inputs and expected outputs. The cases sit at the edges: rounding thresholds, blank
 * fields and events without a usable title. The tests share no state.
 */
#include <gtest/gtest.h>

#include "cli/status.h"

namespace cli {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

TEST(StatusDuration, RoundsToTheMinuteAndDropsMinutesOnceDaysShow) {
  // Rounding comes before the split into units, so a carry can cross them: 59m30s becomes 60
  // minutes and shows as "1h", and 400d 23h 59m 30s becomes "401d". A negative duration gets the
  // same text as zero.
  const struct {
    std::chrono::nanoseconds duration;
    std::string text;
  } cases[] = {
      {-hours(3), "less than 1m"},
      {seconds(0), "less than 1m"},
      {seconds(20), "less than 1m"},
      {seconds(29) + std::chrono::milliseconds(999), "less than 1m"},
      {seconds(30), "1m"},
      {seconds(45), "1m"},
      {minutes(59) + seconds(30), "1h"},
      {minutes(90), "1h 30m"},
      {hours(5), "5h"},
      {hours(26) + minutes(10), "1d 2h"},
      {hours(48), "2d"},
      {hours(48) + minutes(59), "2d"},
      {hours(24 * 400) + hours(23) + minutes(59) + seconds(30), "401d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatStatusDuration(c.duration), c.text) << c.duration.count();
  }
}

TEST(StatusAuthor, ShowsWhatIsKnownOfNameAndEmail) {
  EXPECT_EQ(formatStatusAuthor("Ada", "ada@example.com"), "Ada <ada@example.com>");
  EXPECT_EQ(formatStatusAuthor("  Ada\t", " "), "Ada");
  EXPECT_EQ(formatStatusAuthor("", " ada@example.com "), "ada@example.com");
  EXPECT_EQ(formatStatusAuthor(" ", ""), "(unknown)");
}

TEST(StatusBody, JoinsLinesAndNamesAnEmptyBody) {
  EXPECT_EQ(oneLineStatusBody("first\n\n  second\tthird "), "first second third");
  EXPECT_EQ(oneLineStatusBody(" \n "), "(empty)");
  // A long body comes back whole, without being shortened.
  EXPECT_EQ(oneLineStatusBody(std::string(300, 'x')), std::string(300, 'x'));
}

TEST(StatusTitle, TakesTheFirstStartWithTextElseTheID) {
  const std::vector<session::SessionEvent> events = {
      {.Type = "Start", .Body = "\n  \n"},
      {.Type = "Note", .Body = "not a title"},
      {.Type = "Start", .Body = "\n  Fix the parser  \nmore"},
  };
  EXPECT_EQ(statusSessionTitle(events, "2025-03-14T093015Z"), "Fix the parser");
  // The first two events are a blank Start and a Note, so the ID stands in.
  EXPECT_EQ(statusSessionTitle(std::span(events).first(2), "2025-03-14T093015Z"),
            "2025-03-14T093015Z");
}

}  // namespace
}  // namespace cli
